#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

namespace tilora::testing {

struct Pixel {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// A pixel of a window's own picture, at a point of the window; none when the
// window is gone or not viewable.
std::optional<Pixel> pixelOf(const X11Connection& x, xcb_window_t window, Point at);

// The window's title (_NET_WM_NAME, else WM_NAME); empty when it has none.
std::string titleOf(const X11Connection& x, xcb_window_t window);

// A window titled `title` anywhere below the root window (window managers put
// clients in frames, some in frames within frames); none when there is none.
// Works without a window manager too.
std::optional<xcb_window_t> windowTitled(const X11Connection& x, const std::string& title);

}  // namespace tilora::testing
