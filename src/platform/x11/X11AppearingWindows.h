#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11SizeHints.h"

namespace tilora {

// Windows their clients have made and not shown yet: children of the root
// window that are not override-redirect, from their CreateNotify until they
// are mapped, listed by the window manager or destroyed. Toolkits make their
// window, name its class and set its hints some milliseconds before they map
// it: each window is read when it is made and again as its client prepares it
// (its events are selected at once, so no change is missed).
//
// A window its window manager has taken in (reparented) is not read again:
// what changes then is the window manager's doing, and the window is placed
// once shown. A window is ready once it could be placed: it is normal, a
// dialog or not typed, it names its WM_CLASS, it has set its size hints, and
// the border it will get is known. A window that asks for no decorations gets
// none; another gets the border its window manager gave the last decorated
// window it framed (window managers give one kind of window one border), or
// the one the window manager has already told on it. The window manager is
// not asked (_NET_REQUEST_FRAME_EXTENTS): some answer for a window before it
// asks for no decorations and never take the answer back (metacity), and one
// says it answers and does not (fluxbox). Each change of what a window is read
// for makes it ready again.
class X11AppearingWindows {
 public:
  using Ready = std::function<void(const ClientProperties&, const X11SizeHints&)>;
  using Left = std::function<void(xcb_window_t)>;
  // The border the window manager gave the last decorated window it framed;
  // none before it framed one.
  using ShownBorder = std::function<std::optional<FrameExtents>()>;

  X11AppearingWindows(X11Connection& connection, Scheduler& mainQueue, Ready ready, Left left,
                      ShownBorder shownBorder);
  ~X11AppearingWindows();
  X11AppearingWindows(const X11AppearingWindows&) = delete;
  X11AppearingWindows& operator=(const X11AppearingWindows&) = delete;

  // The window is no longer appearing: mapped, destroyed, or known now (its
  // window manager listed it).
  void forget(xcb_window_t window);

 private:
  struct Appearing {
    bool reparented = false;
    std::optional<Cancellable> reading;
  };

  void created(const xcb_create_notify_event_t& event);
  void propertyChanged(const xcb_property_notify_event_t& event);
  void reparented(const xcb_reparent_notify_event_t& event);
  void readSoon(xcb_window_t window);
  void read(xcb_window_t window);
  // True when the border is known, and then in `placement`.
  bool knowsBorder(const std::vector<std::uint32_t>& motifHints, ClientPlacement& placement) const;

  X11Connection& x_;
  Scheduler& mainQueue_;
  Ready ready_;
  Left left_;
  ShownBorder shownBorder_;
  std::map<xcb_window_t, Appearing> windows_;
  std::vector<X11Connection::HandlerId> handlers_;
};

}  // namespace tilora
