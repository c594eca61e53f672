#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/X11Connection.h"

namespace tilora {

// The EWMH window manager running on a display, as it announces itself.
struct X11WindowManager {
  // Its check window (_NET_SUPPORTING_WM_CHECK on the root and on itself).
  xcb_window_t checkWindow = XCB_WINDOW_NONE;
  // _NET_WM_NAME of the check window; empty when it gives none.
  std::string name;
  // _NET_SUPPORTED.
  std::vector<xcb_atom_t> supported;

  bool supports(xcb_atom_t atom) const;

  // The running window manager; absent when none announces itself.
  static std::optional<X11WindowManager> find(const X11Connection& x);
};

}  // namespace tilora
