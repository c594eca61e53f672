#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/WindowFrames.h"
#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Screens.h"

namespace tilora {

// Reads and changes client windows through the window manager. It is the one
// place where the X11 backend asks for changes to other programs' windows.
//
// - Position and size are the outer frame's: the client geometry plus
//   _NET_FRAME_EXTENTS, in program coordinates, read from the server.
// - Writes go through _NET_MOVERESIZE_WINDOW (source: pager) with north-west
//   gravity, so the position given is the outer frame's top-left corner, and
//   the frame extents taken off the size, so the outer size is the one asked
//   for. Without _NET_MOVERESIZE_WINDOW the client window is configured
//   directly, which the window manager sees as the same request.
// - Positions and sizes asked for in one turn of the main queue go to the
//   window manager together, as one request per window, on the next turn:
//   the window moves and resizes in one step, and the window manager has
//   one request to carry out rather than several.
// - The window manager carries a request out later, so a frame asked for is
//   the window's pending frame, and position and size report it until the
//   window manager has answered (a ConfigureNotify of the window after the
//   request), the server shows that frame, or a short while has passed. Its
//   size is the one the window will take: within the client's
//   WM_NORMAL_HINTS, so that a caller reading it back sees a refusal as the
//   window will make it.
// - Front-most and main go through _NET_ACTIVE_WINDOW, full screen through
//   _NET_WM_STATE (source: pager, with the latest server time seen).
//
// Every operation returns false when the window (or the application's last
// window) is gone. Windows and applications must be window observation's.
class X11WindowFrames : public WindowFrames {
 public:
  X11WindowFrames(X11Connection& connection, X11Screens& screens, Scheduler& mainQueue);
  ~X11WindowFrames() override;
  X11WindowFrames(const X11WindowFrames&) = delete;
  X11WindowFrames& operator=(const X11WindowFrames&) = delete;

  std::optional<Point> position(const TrackedWindow& window) const override;
  std::optional<Size> size(const TrackedWindow& window) const override;
  bool setPosition(const TrackedWindow& window, Point position) override;
  bool setSize(const TrackedWindow& window, Size size) override;
  bool setFrontmost(const TrackedApplication& application) override;
  bool setMain(const TrackedWindow& window) override;
  bool setFullscreen(const TrackedWindow& window, bool fullscreen) override;

 private:
  struct Target {
    std::optional<Point> position;  // root-window coordinates, outer frame
    std::optional<Size> clientSize;
  };

  // A frame asked for and not seen on the server yet, in program coordinates.
  // `request` is the sequence number of the request that went out for it;
  // none while it waits for the next turn.
  struct Pending {
    Rect frame;
    std::chrono::steady_clock::time_point until;
    std::optional<std::uint32_t> request;
  };

  std::optional<Rect> outerFrame(const TrackedWindow& window) const;
  // The pending frame, else the frame of `placement`; drops a pending frame
  // that the server shows or that has expired.
  Rect expectedFrame(xcb_window_t window, const ClientPlacement& placement) const;
  void setPending(xcb_window_t window, Rect frame);
  void listenForChanges();
  std::optional<ClientPlacement> placementOf(xcb_window_t window) const;
  void answered(const xcb_configure_notify_event_t& event);
  Rect programFrame(const ClientPlacement& placement) const;
  // Adds to the window's request of this turn.
  void ask(xcb_window_t window, Target target);
  void sendRequests();
  std::optional<std::uint32_t> moveResize(xcb_window_t window, Target target);
  bool activate(xcb_window_t window);
  xcb_client_message_event_t clientMessage(xcb_window_t window, Atom type,
                                           std::array<std::uint32_t, 5> data) const;
  bool sendToRoot(xcb_window_t window, Atom type, std::array<std::uint32_t, 5> data,
                  const char* what);
  Point origin() const;

  X11Connection& x_;
  X11Screens& screens_;
  Scheduler& mainQueue_;
  bool moveResizeSupported_ = false;
  mutable std::unordered_map<xcb_window_t, Pending> pending_;
  // This turn's requests, in the order their windows were first asked for.
  std::vector<std::pair<xcb_window_t, Target>> requests_;
  // The send posted for the next turn, while there is one.
  std::optional<Cancellable> sending_;
  // The placements read in this turn, until the turn is over or an event
  // about their window comes.
  mutable std::unordered_map<xcb_window_t, ClientPlacement> placements_;
  mutable std::optional<Cancellable> forgetting_;
  std::vector<X11Connection::HandlerId> handlers_;
};

}  // namespace tilora
