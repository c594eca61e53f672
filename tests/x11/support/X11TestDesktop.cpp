#include "x11/support/X11TestDesktop.h"

#include <poll.h>

#include <chrono>
#include <stdexcept>

#include "platform/x11/X11Window.h"

namespace tilora::testing {

namespace {

constexpr std::chrono::seconds kWaitTimeout{10};

}  // namespace

X11TestDesktop::X11TestDesktop(const std::string& display)
    : connection(X11Connection::open(display)) {
  if (!connection) throw std::runtime_error("cannot connect to " + display);
  screens = std::make_unique<X11Screens>(*connection);
  observation = X11WindowObservation::create(*connection, *screens, mainQueue);
  frames = std::make_unique<X11WindowFrames>(*connection, *screens, mainQueue);
}

std::shared_ptr<ObservationState> X11TestDesktop::start() {
  std::optional<WindowObservation::Result> result;
  observation->initialize([&](WindowObservation::Result r) { result = std::move(r); });
  if (result) throw std::logic_error("the result came before the main queue ran");
  mainQueue.runUntilIdle();
  return result ? result->state : nullptr;
}

bool X11TestDesktop::waitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kWaitTimeout;
  while (true) {
    const std::size_t events = connection->dispatchPendingEvents();
    mainQueue.runUntilIdle();
    if (condition()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Events read while handling others are already queued: look again first.
    if (events > 0) continue;
    pollfd waiting{connection->fileDescriptor(), POLLIN, 0};
    poll(&waiting, 1, static_cast<int>(left.count()));
  }
}

void X11TestDesktop::settle() {
  connection->sync();
  connection->dispatchPendingEvents();
  mainQueue.runUntilIdle();
}

WindowRef knownWindow(const ObservationState& state, xcb_window_t id) {
  for (const auto& window : state.knownWindows()) {
    const auto* x11 = dynamic_cast<const X11Window*>(window.get());
    if (x11 && x11->id() == id) return window;
  }
  return nullptr;
}

}  // namespace tilora::testing
