/*
 * Stores the launch-at-login flag and reports success as an empty optional error.
 */
#include "platform/sim/SimLaunchAtLogin.h"

namespace tilora {

std::optional<std::string> SimLaunchAtLogin::setEnabled(bool enabled) {
  enabled_ = enabled;
  return std::nullopt;
}

}  // namespace tilora
