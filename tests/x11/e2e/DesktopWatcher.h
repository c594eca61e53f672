#pragma once

#include <xcb/xcb.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

namespace tilora::testing {

// Looks at a test display from outside the program under test: where client
// windows are, which window is active and which overlays were mapped. It moves
// windows itself the way a pager or a user's drag does.
class DesktopWatcher {
 public:
  // Something seen on the root window: an override-redirect window (an
  // overlay or a menu) mapped, or _NET_ACTIVE_WINDOW changed.
  struct Sighting {
    enum class Kind { overrideRedirectMapped, activeWindowChanged };
    Kind kind;
    // The mapped window; none for a change of the active window.
    xcb_window_t window = XCB_NONE;
  };

  explicit DesktopWatcher(const std::string& display);

  // The window's outer frame (decorations included) on the root window; absent
  // when the window is gone.
  std::optional<Rect> frameOf(xcb_window_t window) const;
  // The window's own rectangle on the root window, as for an override-redirect
  // window that has no frame; absent when the window is gone.
  std::optional<Rect> geometryOf(xcb_window_t window) const;
  // Asks the window manager to activate the window, as a pager does, and
  // waits until it did; false when it does not within a few seconds.
  bool activate(xcb_window_t window);
  // Asks the window manager to close the window, as its close button does.
  void close(xcb_window_t window);
  // Asks the window manager to put the window's outer top-left corner at
  // `topLeft` and to give the window itself `size`, then waits until it did;
  // the outer frame it got.
  std::optional<Rect> moveAsUser(xcb_window_t window, Point topLeft, Size size);
  // Waits until the window's outer frame is `frame`; false when it is not within a few seconds.
  bool waitForFrame(xcb_window_t window, Rect frame);
  // Waits until a window titled `title` is in the window manager's client
  // list; absent when none is within a few seconds.
  std::optional<xcb_window_t> waitForClientTitled(const std::string& title);
  // Waits until _NET_ACTIVE_WINDOW names the window; false when it does not
  // within a few seconds. Every sighting up to that change has been taken in.
  bool waitForActiveWindow(xcb_window_t window);
  // What was seen so far, in the order the server reported it.
  const std::vector<Sighting>& sightings() const { return sightings_; }

 private:
  // The window _NET_ACTIVE_WINDOW names; none when it names none.
  xcb_window_t activeWindow() const;

  std::unique_ptr<X11Connection> x_;
  std::vector<Sighting> sightings_;
};

}  // namespace tilora::testing
