/*
 * Alternates between running the connection's pending event handlers and asking the condition.
 * While neither succeeds, it sleeps on the connection's descriptor, for up to ten seconds in all.
 */
#include "x11/support/EventWait.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace tilora::testing {

namespace {

constexpr std::chrono::seconds kTimeout{10};
constexpr std::chrono::milliseconds kLookAgain{50};

}  // namespace

bool waitForCondition(X11Connection& x, const std::function<bool()>& condition) {
  using std::chrono::milliseconds;
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (true) {
    const std::size_t events = x.dispatchPendingEvents();
    if (condition()) return true;
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    // A dead connection ends the wait early, since no further event can arrive.
    if (left.count() <= 0 || !x.isAlive()) return false;
    // Events read while the condition asked the server are queued already.
    if (events > 0) continue;
    pollfd waiting{x.fileDescriptor(), POLLIN, 0};
    // At most 50 ms per sleep, so a condition that changes without any event on this connection is
    // still noticed.
    poll(&waiting, 1, static_cast<int>(std::min(left, kLookAgain).count()));
  }
}

}  // namespace tilora::testing
