#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/LaunchAtLogin.h"

namespace tilora {

// Launch at login on the simulated desktop: a switch in memory that fails
// with the test's words while the test says so.
class SimLaunchAtLogin : public LaunchAtLogin {
 public:
  bool isEnabled() const override { return enabled_; }
  std::optional<std::string> setEnabled(bool enabled) override;

  // Every later change fails with `problem`, and changes nothing; none: they succeed.
  void failWith(std::optional<std::string> problem) { problem_ = std::move(problem); }
  // Changes asked for, failed ones included.
  int changeCount() const { return changeCount_; }

 private:
  bool enabled_ = false;
  std::optional<std::string> problem_;
  int changeCount_ = 0;
};

}  // namespace tilora
