/*
 * Hands every initialisation the one shared state built over the desktop, or the scripted error,
 * and always reports through the scheduler rather than inside the call.
 */
#include "platform/sim/SimWindowObservation.h"

#include <utility>

#include "platform/sim/SimObservationState.h"

namespace tilora {

SimWindowObservation::SimWindowObservation(SimDesktop& desktop, Scheduler& scheduler)
    : scheduler_(scheduler), state_(std::make_shared<SimObservationState>(desktop)) {}

void SimWindowObservation::initialize(std::function<void(Result)> done) {
  Result result = failure_ ? Result{nullptr, *failure_} : Result{state_, {}};
  scheduler_.post([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace tilora
