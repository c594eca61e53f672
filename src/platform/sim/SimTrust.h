#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/Trust.h"

namespace tilora {

// Trust on the simulated desktop: granted or not as the test says.
class SimTrust : public Trust {
 public:
  bool isProcessTrusted(bool prompt) override;
  std::string whatIsMissing() const override { return whatIsMissing_; }
  // The report set by the test; by default a suitable desktop while trusted,
  // a display without a window manager otherwise.
  DesktopReport describeDesktop() const override;

  void setTrusted(bool trusted) { trusted_ = trusted; }
  void setWhatIsMissing(std::string text) { whatIsMissing_ = std::move(text); }
  void setDesktopReport(DesktopReport report) { report_ = std::move(report); }
  // Queries that asked for the prompt.
  int promptCount() const { return promptCount_; }
  // Every query, with or without the prompt.
  int queryCount() const { return queryCount_; }

 private:
  bool trusted_ = true;
  std::string whatIsMissing_;
  std::optional<DesktopReport> report_;
  int promptCount_ = 0;
  int queryCount_ = 0;
};

}  // namespace tilora
