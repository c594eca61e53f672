#pragma once

#include <optional>
#include <string>

#include "platform/LaunchAtLogin.h"

namespace tilora {

// Launch at login as a flag in memory; setting it always succeeds.
class SimLaunchAtLogin : public LaunchAtLogin {
 public:
  bool isEnabled() const override { return enabled_; }
  std::optional<std::string> setEnabled(bool enabled) override;

 private:
  bool enabled_ = false;
};

}  // namespace tilora
