#pragma once

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

namespace tilora::testing {

// Looks at a test display from outside the program under test: where client
// windows are, and which of them someone asked the window manager to move.
// It moves windows itself the way a pager or a user's drag does.
class DesktopWatcher {
 public:
  explicit DesktopWatcher(const std::string& display);

  // The window's outer frame (decorations included) on the root window; absent
  // when the window is gone.
  std::optional<Rect> frameOf(xcb_window_t window) const;
  // Asks the window manager to put the window's outer top-left corner at
  // `topLeft` and to give the window itself `size`, then waits until it did;
  // the outer frame it got.
  std::optional<Rect> moveAsUser(xcb_window_t window, Point topLeft, Size size);
  // Waits until the window's outer frame is `frame`; false when it is not within a few seconds.
  bool waitForFrame(xcb_window_t window, Rect frame);
  // Waits until a window titled `title` is in the window manager's client
  // list; absent when none is within a few seconds.
  std::optional<xcb_window_t> waitForClientTitled(const std::string& title);
  // Waits until someone asks the window manager to move or resize the window
  // (_NET_MOVERESIZE_WINDOW); false when nobody does within a few seconds.
  bool waitForMoveRequest(xcb_window_t window);

 private:
  void onClientMessage(const xcb_client_message_event_t& message);

  std::unique_ptr<X11Connection> x_;
  std::map<xcb_window_t, int> moveRequests_;
};

}  // namespace tilora::testing
