#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "arch/Scheduler.h"
#include "platform/WindowObservation.h"

namespace tilora {

class SimDesktop;
class SimObservationState;

// Starts observing a simulated desktop. Every initialisation reports the same
// state, on a later turn of the main queue, unless a failure is scripted.
class SimWindowObservation : public WindowObservation {
 public:
  SimWindowObservation(SimDesktop& desktop, Scheduler& scheduler);

  void initialize(std::function<void(Result)> done) override;

  // Initialisations from now on fail with `error`; none clears the failure.
  void failInitialization(std::optional<std::string> error) { failure_ = std::move(error); }

 private:
  Scheduler& scheduler_;
  std::shared_ptr<SimObservationState> state_;
  std::optional<std::string> failure_;
};

}  // namespace tilora
