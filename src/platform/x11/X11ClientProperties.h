#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

// Margins around a client window, each edge on its own: the border a window
// manager draws around it (_NET_FRAME_EXTENTS), the invisible shadow a client
// that draws its own title bar keeps inside it (_GTK_FRAME_EXTENTS), or the
// two together, where a negative edge lies inside the client window.
struct FrameExtents {
  double left = 0, right = 0, top = 0, bottom = 0;

  // The outer frame around a client at `client`, and back.
  Rect outer(Rect client) const;
  Size clientSize(Size outer) const;

  bool operator==(const FrameExtents&) const = default;
};

// Where a client window is: its own geometry on the root window, the frame
// the window manager puts around it and the shadow the client draws inside it.
struct ClientPlacement {
  Rect client;
  FrameExtents extents;
  FrameExtents shadow;
  // The window manager has told its border (_NET_FRAME_EXTENTS is set).
  bool framed = false;

  // From the client window out to the frame a person sees: the window
  // manager's border added, the client's shadow taken off.
  FrameExtents margins() const;
  // The frame a person sees, root-window coordinates.
  Rect outer() const { return margins().outer(client); }
};

// What the X11 backend reads of a client window.
struct ClientProperties {
  // The longest title kept, in bytes: longer ones are cut at a character boundary.
  static constexpr std::size_t kMaxTitleBytes = 1024;

  xcb_window_t window = XCB_WINDOW_NONE;
  // _NET_WM_NAME, else WM_NAME, at most kMaxTitleBytes long.
  std::string title;
  std::string instanceName;  // WM_CLASS, first part
  std::string className;     // WM_CLASS, second part
  std::optional<std::uint32_t> pid;
  std::string machine;
  std::optional<std::string> gtkApplicationId;
  std::optional<std::string> kdeDesktopFile;
  std::vector<xcb_atom_t> types;
  std::vector<xcb_atom_t> states;
  xcb_window_t transientFor = XCB_WINDOW_NONE;
  xcb_window_t clientLeader = XCB_WINDOW_NONE;  // WM_CLIENT_LEADER
  // Mapped by its client (and the window manager), even inside an unmapped frame.
  bool mapped = true;
  ClientPlacement placement;

  // A window the layout works on: typed normal or dialog, or not typed at all.
  bool isManageable(const X11Connection& x) const;
  // Typed normal, or not typed at all.
  bool isNormal(const X11Connection& x) const;
  // Could be its application's main window: normal and not transient for another.
  bool isMainCandidate(const X11Connection& x) const;
  bool hasState(const X11Connection& x, Atom state) const;
  // Windows of one process share it: the process id and host, or the WM_CLASS
  // of windows without a process id.
  std::string applicationKey() const;
  // The key of a window whose process id is not believed: its WM_CLASS, as for
  // a window without a process id.
  std::string classKey() const;
  // Whether the window is what the first window of the application its key
  // names says it is (that window's WM_CLASS class and client leader): the same
  // class, or the same client leader. A window that claims another process's
  // id agrees with neither.
  bool agreesWith(std::string_view className, xcb_window_t leader) const;
};

// The events selected on a client window: its property changes and its own
// structure (configured, mapped, unmapped, reparented, destroyed).
inline constexpr std::uint32_t kClientEventMask =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Reads client windows with all requests in flight before the first reply is
// read. A window that is gone reads as absent.
namespace x11clients {

std::vector<std::optional<ClientProperties>> read(const X11Connection& x,
                                                  std::span<const xcb_window_t> windows);
std::optional<ClientPlacement> readPlacement(const X11Connection& x, xcb_window_t window);
// The title, at most ClientProperties::kMaxTitleBytes long.
std::optional<std::string> readTitle(const X11Connection& x, xcb_window_t window);
std::vector<xcb_atom_t> readStates(const X11Connection& x, xcb_window_t window);
// Whether the window manager has withdrawn the window: its WM_STATE says so or
// is gone. Absent when the window is gone.
std::optional<bool> withdrawn(const X11Connection& x, xcb_window_t window);
std::vector<xcb_window_t> clientList(const X11Connection& x);

}  // namespace x11clients

}  // namespace tilora
