#pragma once

#include <memory>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/WindowObservation.h"

namespace tilora {

// Hands the simulated desktop's changes to the observation subscribers the way a
// window system does: each change becomes one event, delivered on a later turn of
// the main queue, in the order the changes happened. A subscriber sees only the
// changes made after it subscribed.
class SimEventQueue {
 public:
  explicit SimEventQueue(Scheduler& scheduler) : scheduler_(scheduler) {}

  void subscribe(ObservationHandlers handlers);

  void windowCreated(bool external, const WindowRef& window);
  void windowAppearing(const WindowRef& window);
  void windowFrameChanged(bool external, const WindowRef& window, Rect oldFrame, Rect newFrame);
  void windowDestroyed(bool external, const WindowRef& window);
  void windowTitleChanged(const WindowRef& window);
  void applicationLaunched(bool external, const ApplicationRef& application);
  void applicationTerminated(const ApplicationRef& application);
  void frontmostApplicationChanged();
  void mainWindowChanged(const ApplicationRef& application);
  void screenLayoutChanged();
  void spaceChanged();

 private:
  using Delivery = std::function<void(const ObservationHandlers&)>;

  void raise(Delivery delivery);

  Scheduler& scheduler_;
  std::vector<std::shared_ptr<const ObservationHandlers>> subscribers_;
};

}  // namespace tilora
