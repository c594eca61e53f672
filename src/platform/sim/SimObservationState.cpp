/*
 * Answers the observation layer's state queries by forwarding them to the simulated desktop. It
 * copies the window and screen collections into vectors and passes subscriptions straight through.
 */
#include "platform/sim/SimObservationState.h"

#include <utility>

#include "platform/sim/SimDesktop.h"

namespace tilora {

std::vector<WindowRef> SimObservationState::knownWindows() const {
  const auto& known = desktop_.knownWindows();
  // Builds a fresh vector from the desktop's collection, so a caller's result does not follow
  // later changes.
  return {known.begin(), known.end()};
}

ApplicationRef SimObservationState::frontmostApplication() const {
  return desktop_.frontmostApplication();
}

std::vector<ScreenRef> SimObservationState::screens() const {
  const auto& screens = desktop_.screens();
  return {screens.begin(), screens.end()};
}

void SimObservationState::subscribe(ObservationHandlers handlers) {
  // The desktop decides when the subscriber starts receiving changes.
  desktop_.subscribe(std::move(handlers));
}

}  // namespace tilora
