/*
 * Queues the simulated desktop's changes as events for the observation subscribers. Each public
 * method captures its arguments by value and hands `raise` a delivery that calls the matching
 * handler. `raise` then posts one task to the scheduler for that change. When the task runs, it
 * applies the delivery to the subscribers as they were when the change was raised, so the
 * scheduler's queue order is the delivery order.
 */
#include "platform/sim/SimEventQueue.h"

#include <utility>

namespace tilora {

void SimEventQueue::subscribe(ObservationHandlers handlers) {
  // Each subscriber is stored behind a const shared pointer, so every posted task's snapshot can
  // share the handler set.
  subscribers_.push_back(std::make_shared<const ObservationHandlers>(std::move(handlers)));
}

void SimEventQueue::raise(Delivery delivery) {
  // Copying the list at raise time keeps a subscriber added before the task runs from seeing this
  // earlier change.
  scheduler_.post([subscribers = subscribers_, delivery = std::move(delivery)] {
    // Every subscriber in the snapshot gets the event, in subscription order, within one scheduler
    // turn.
    for (const auto& handlers : subscribers) delivery(*handlers);
  });
}

void SimEventQueue::windowCreated(bool external, const WindowRef& window) {
  // `[=]` copies the flag and window reference now, so the handler sees the values from the moment
  // of the change.
  raise([=](const ObservationHandlers& h) {
    // A subscriber may leave any handler empty; an empty one is skipped rather than called.
    if (h.windowCreated) h.windowCreated(external, window);
  });
}

void SimEventQueue::windowAppearing(const WindowRef& window) {
  raise([=](const ObservationHandlers& h) {
    if (h.windowAppearing) h.windowAppearing(window);
  });
}

void SimEventQueue::windowFrameChanged(bool external, const WindowRef& window, Rect oldFrame,
                                       Rect newFrame) {
  // Both frames travel with the event, so a subscriber can compare them without asking the
  // desktop.
  raise([=](const ObservationHandlers& h) {
    if (h.windowFrameChanged) h.windowFrameChanged(external, window, oldFrame, newFrame);
  });
}

void SimEventQueue::windowDestroyed(bool external, const WindowRef& window) {
  raise([=](const ObservationHandlers& h) {
    if (h.windowDestroyed) h.windowDestroyed(external, window);
  });
}

void SimEventQueue::windowTitleChanged(const WindowRef& window) {
  raise([=](const ObservationHandlers& h) {
    if (h.windowTitleChanged) h.windowTitleChanged(window);
  });
}

void SimEventQueue::applicationLaunched(bool external, const ApplicationRef& application) {
  raise([=](const ObservationHandlers& h) {
    if (h.applicationLaunched) h.applicationLaunched(external, application);
  });
}

void SimEventQueue::applicationTerminated(const ApplicationRef& application) {
  raise([=](const ObservationHandlers& h) {
    if (h.applicationTerminated) h.applicationTerminated(application);
  });
}

void SimEventQueue::frontmostApplicationChanged() {
  // Nothing to capture: this event carries no arguments, the handler only learns that the change
  // happened.
  raise([](const ObservationHandlers& h) {
    if (h.frontmostApplicationChanged) h.frontmostApplicationChanged();
  });
}

void SimEventQueue::mainWindowChanged(const ApplicationRef& application) {
  raise([=](const ObservationHandlers& h) {
    if (h.mainWindowChanged) h.mainWindowChanged(application);
  });
}

void SimEventQueue::screenLayoutChanged() {
  raise([](const ObservationHandlers& h) {
    if (h.screenLayoutChanged) h.screenLayoutChanged();
  });
}

void SimEventQueue::spaceChanged() {
  raise([](const ObservationHandlers& h) {
    if (h.spaceChanged) h.spaceChanged();
  });
}

}  // namespace tilora
