/*
 * Runs the X11 backend on a test display, with the main queue driven by hand. start initialises
 * observation and drains the queue to collect its result. waitUntil and settle interleave X event
 * dispatch with draining the queue, so that tasks posted by event handlers run. knownWindow finds
 * a window by its X id.
 */
#include "x11/support/X11TestDesktop.h"

#include <stdexcept>

#include "platform/x11/X11Window.h"
#include "x11/support/EventWait.h"

namespace tilora::testing {

X11TestDesktop::X11TestDesktop(const std::string& display)
    : connection(X11Connection::open(display)) {
  // The checks come before screens, observation and frames are built, because each of them
  // dereferences connection.
  if (!connection) throw std::runtime_error("cannot connect to " + display);
  screens = std::make_unique<X11Screens>(*connection);
  observation = X11WindowObservation::create(*connection, *screens, mainQueue);
  frames = std::make_unique<X11WindowFrames>(*connection, *screens, mainQueue);
}

std::shared_ptr<ObservationState> X11TestDesktop::start() {
  std::optional<WindowObservation::Result> result;
  // The callback writes into a local through a reference, so it must fire before start returns:
  // initialize is expected to defer it to the main queue.
  observation->initialize([&](WindowObservation::Result r) { result = std::move(r); });
  if (result) throw std::logic_error("the result came before the main queue ran");
  mainQueue.runUntilIdle();
  // If the queue goes idle without a result, start returns null.
  return result ? result->state : nullptr;
}

// The queue runs before each look: its delayed tasks come due while events are awaited.
bool X11TestDesktop::waitUntil(const std::function<bool()>& condition) {
  return waitForCondition(*connection, [&] {
    mainQueue.runUntilIdle();
    return condition();
  });
}

void X11TestDesktop::settle() {
  connection->sync();
  // Dispatch comes before the queue, so tasks posted by these handlers run in the same settle.
  connection->dispatchPendingEvents();
  mainQueue.runUntilIdle();
}

WindowRef knownWindow(const ObservationState& state, xcb_window_t id) {
  for (const auto& window : state.knownWindows()) {
    // Windows of other types are skipped, and the first match is returned.
    const auto* x11 = dynamic_cast<const X11Window*>(window.get());
    if (x11 && x11->id() == id) return window;
  }
  return nullptr;
}

}  // namespace tilora::testing
