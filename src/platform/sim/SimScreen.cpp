/*
 * Reports a screen's native id, absent for a screen only the observation layer reports.
 */
#include "platform/sim/SimScreen.h"

namespace tilora {

std::optional<ScreenId> SimScreen::nativeScreen() const {
  if (!native_) return std::nullopt;
  return native_->id;
}

}  // namespace tilora
