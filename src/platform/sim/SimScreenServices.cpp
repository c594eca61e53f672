/*
 * Answers display-service queries by forwarding to the simulated desktop's native screens and main
 * screen.
 */
#include "platform/sim/SimScreenServices.h"

#include "platform/sim/SimDesktop.h"

namespace tilora {

std::vector<NativeScreen> SimScreenServices::screens() const {
  return desktop_.nativeScreens();
}

std::optional<NativeScreen> SimScreenServices::mainScreen() const {
  return desktop_.mainScreen();
}

}  // namespace tilora
