#include "platform/sim/SimLaunchAtLogin.h"

namespace tilora {

std::optional<std::string> SimLaunchAtLogin::setEnabled(bool enabled) {
  ++changeCount_;
  if (problem_) return problem_;
  enabled_ = enabled;
  return std::nullopt;
}

}  // namespace tilora
