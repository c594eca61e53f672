#pragma once

#include <functional>
#include <memory>
#include <string>

#include "arch/TestScheduler.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11WindowFrames.h"
#include "platform/x11/X11WindowObservation.h"

namespace tilora::testing {

// The X11 backend on a test display: a connection, screens, frames and
// observation, with the main loop run by hand on a virtual-time queue.
class X11TestDesktop {
 public:
  explicit X11TestDesktop(const std::string& display);

  // Initialises observation and waits for its result; null on failure.
  std::shared_ptr<ObservationState> start();
  // Runs the main loop (X events, then the main queue) until `condition`
  // holds; false when it does not within a few seconds.
  bool waitUntil(const std::function<bool()>& condition);
  // A round trip, then every event it brought.
  void settle();

  std::unique_ptr<X11Connection> connection;
  TestScheduler mainQueue;
  std::unique_ptr<X11Screens> screens;
  std::shared_ptr<X11WindowObservation> observation;
  std::unique_ptr<X11WindowFrames> frames;
};

// The window with this X window id among the known ones; null when not known.
WindowRef knownWindow(const ObservationState& state, xcb_window_t id);

}  // namespace tilora::testing
