/*
 * Adapts a simulated desktop to the observation interface, holding only a reference to the
 * desktop.
 */
#pragma once

#include "platform/WindowObservation.h"

namespace tilora {

class SimDesktop;

// The observation layer's view of a simulated desktop.
class SimObservationState : public ObservationState {
 public:
  explicit SimObservationState(SimDesktop& desktop) : desktop_(desktop) {}

  std::vector<WindowRef> knownWindows() const override;
  ApplicationRef frontmostApplication() const override;
  std::vector<ScreenRef> screens() const override;
  void subscribe(ObservationHandlers handlers) override;

 private:
  // A reference, so the desktop must outlive this object.
  SimDesktop& desktop_;
};

}  // namespace tilora
