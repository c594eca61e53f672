#pragma once

#include <chrono>
#include <functional>

#include "platform/x11/X11Connection.h"
#include "x11/support/RealTimeScheduler.h"

namespace tilora::testing {

// The program's main loop, run by a test: the connection's events and the main
// queue's tasks, until a condition holds. It sleeps only waiting for an event,
// a post or the next due task.
class X11MainLoop {
 public:
  static constexpr std::chrono::seconds kTimeout{10};

  X11MainLoop(X11Connection& connection, RealTimeScheduler& mainQueue)
      : connection_(connection), mainQueue_(mainQueue) {}

  // False when `condition` does not hold within `timeout`.
  bool runUntil(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = kTimeout);
  // A round trip, then every event and task it brought.
  void settle();

 private:
  void runPending();

  X11Connection& connection_;
  RealTimeScheduler& mainQueue_;
};

}  // namespace tilora::testing
