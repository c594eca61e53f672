#include "x11/support/X11MainLoop.h"

#include <poll.h>

#include <algorithm>
#include <array>

namespace tilora::testing {

bool X11MainLoop::runUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    runPending();
    if (condition()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (auto next = mainQueue_.untilNext()) left = std::min(left, *next);
    std::array<pollfd, 2> waiting{
        {{connection_.fileDescriptor(), POLLIN, 0}, {mainQueue_.wakeDescriptor(), POLLIN, 0}}};
    poll(waiting.data(), waiting.size(), static_cast<int>(left.count()));
  }
}

void X11MainLoop::settle() {
  connection_.sync();
  runPending();
}

// Handlers and tasks that wait for replies can leave events queued without the
// descriptor becoming readable: run both until neither has anything left.
void X11MainLoop::runPending() {
  while (connection_.dispatchPendingEvents() + mainQueue_.runDue() > 0) {
  }
}

}  // namespace tilora::testing
