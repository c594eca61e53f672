#pragma once

#include <xcb/xcb.h>

#include <optional>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

// The sizes a client allows itself (WM_NORMAL_HINTS): the window manager
// keeps the client's own size inside them whatever size is asked for. Hints
// no window can follow are left out as if unset: a size or base below zero or
// beyond the 32767 pixels of X coordinates, an increment below one.
struct X11SizeHints {
  std::optional<Size> minimum;
  std::optional<Size> maximum;
  std::optional<Size> base;
  std::optional<Size> increment;
  // The client has set the hints at all.
  bool present = false;
  // The position it stands at is its own or its user's (PPosition,
  // USPosition): window managers map such a window there instead of placing it.
  bool positioned = false;
  // Its position is that of the client window itself, whatever the frame
  // around it (StaticGravity), not that of the frame's corner.
  bool staticGravity = false;

  // The request goes out first, so that many can be in flight; no hints when
  // the window is gone or sets none.
  static xcb_get_property_cookie_t request(const X11Connection& x, xcb_window_t window);
  static X11SizeHints wait(const X11Connection& x, xcb_get_property_cookie_t cookie);
  static X11SizeHints read(const X11Connection& x, xcb_window_t window) {
    return wait(x, request(x, window));
  }

  // Marks the position of a window not shown yet as its program's own
  // (PPosition) unless it is marked already, so that its window manager maps
  // it where it stands. Read and written under a server grab: a change its
  // client makes meanwhile is not lost.
  static void claimPosition(X11Connection& x, xcb_window_t window);

  // The client size the window manager gives for `size` on a screen of size
  // `screen`: within the minimum (held to the screen) and the maximum, then
  // down to a whole number of increments above the base (each standing in for
  // the other when only one is set).
  Size constrain(Size size, Size screen) const;
};

}  // namespace tilora
