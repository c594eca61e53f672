#pragma once

#include <string>
#include <utility>

#include "platform/Trust.h"

namespace tilora {

// Trust on the simulated desktop: granted or not as the test says.
class SimTrust : public Trust {
 public:
  bool isProcessTrusted(bool prompt) override;
  std::string whatIsMissing() const override { return whatIsMissing_; }

  void setTrusted(bool trusted) { trusted_ = trusted; }
  void setWhatIsMissing(std::string text) { whatIsMissing_ = std::move(text); }
  // Queries that asked for the prompt.
  int promptCount() const { return promptCount_; }
  // Every query, with or without the prompt.
  int queryCount() const { return queryCount_; }

 private:
  bool trusted_ = true;
  std::string whatIsMissing_;
  int promptCount_ = 0;
  int queryCount_ = 0;
};

}  // namespace tilora
