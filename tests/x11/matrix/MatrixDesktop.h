#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

namespace tilora::matrix {

// A test display seen and handled from outside, as a person and a pager see
// it: the client windows, the frame that shows of each, the usable area, and
// the window manager's states and commands.
class MatrixDesktop {
 public:
  explicit MatrixDesktop(const std::string& display);

  std::vector<xcb_window_t> clientList() const;
  // The first window listed after `before` was read that is a normal window or
  // a dialog; none when no such window comes within `timeout`.
  std::optional<xcb_window_t> waitForNewWindow(const std::vector<xcb_window_t>& before,
                                               std::chrono::milliseconds timeout) const;
  bool waitUntilGone(xcb_window_t window, std::chrono::milliseconds timeout) const;

  // What a person sees of the window: its geometry on the root window, with
  // the window manager's border (_NET_FRAME_EXTENTS) and without the shadow
  // a client drawing its own title bar keeps inside it (_GTK_FRAME_EXTENTS).
  std::optional<Rect> visibleFrame(xcb_window_t window) const;
  // The client's size increments (WM_NORMAL_HINTS); 1×1 without any.
  Size sizeIncrement(xcb_window_t window) const;
  // The smallest visible frame the window can have: its minimum size
  // (WM_NORMAL_HINTS) with the border and without the shadow.
  Size smallestFrame(xcb_window_t window) const;
  // The usable area: the screen within the current desktop's _NET_WORKAREA.
  Rect usableArea() const;
  bool isMaximized(xcb_window_t window) const;
  xcb_window_t activeWindow() const;

  // Requests to the window manager, as a pager sends them.
  void activate(xcb_window_t window) const;
  void maximize(xcb_window_t window) const;
  void close(xcb_window_t window) const;

  // Checks `condition` every few milliseconds until it holds or `timeout` passes.
  static bool poll(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

 private:
  std::vector<std::uint32_t> property(xcb_window_t window, const std::string& name) const;
  xcb_atom_t atom(const std::string& name) const;
  void sendToRoot(xcb_window_t window, const std::string& type,
                  std::array<std::uint32_t, 5> data) const;

  std::unique_ptr<X11Connection> x_;
};

}  // namespace tilora::matrix
