#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/WindowFrames.h"
#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Screens.h"

namespace tilora {

class X11Window;

// Reads and changes client windows through the window manager. It is the one
// place where the X11 backend asks for changes to other programs' windows.
//
// - Position and size are the frame a person sees: the client geometry plus
//   _NET_FRAME_EXTENTS, less the invisible shadow of a client that draws its
//   own title bar (_GTK_FRAME_EXTENTS), in program coordinates, as window
//   observation last read them (it reads them again on each event about the
//   window's frame). Reading them sends nothing to the server.
// - A frame goes out as one _NET_MOVERESIZE_WINDOW (source: pager) with
//   north-west gravity, so the position given is the window manager's frame's
//   top-left corner (the frame asked for, moved out by the client's shadow),
//   and the frame extents taken off the size and the shadow added, so the
//   visible size is the one asked for. Without _NET_MOVERESIZE_WINDOW the
//   client window is configured directly, which the window manager sees as
//   the same request. A window not shown yet (X11Window::isAppearing) is
//   configured itself, at once, and its position marked as its program's
//   (PPosition), so that its window manager maps it at the frame asked for.
//   Once known, and until its window manager shows it, it counts where its
//   program made it (X11Window::madeAt).
// - A maximized window (_NET_WM_STATE_MAXIMIZED_VERT or _HORZ) is taken out
//   of that state first, as full screen is left before a frame is applied:
//   the window manager holds a maximized window in place. Its frame goes out
//   once the window manager has changed the window's _NET_WM_STATE, or after
//   a short while without that, and again when the frame extents or the
//   client's shadow change shortly after (a window manager giving the window
//   its border back, GTK its shadow).
// - Frames asked for in one turn of the main queue go out on the next turn,
//   each window's last one only: a frame corrected right after it was asked
//   for (a window kept at its minimum size, pulled back inside its screen)
//   reaches the window manager as one request.
// - The window manager carries a request out later, so a frame asked for is
//   the window's pending frame, and position and size report it until the
//   window manager has answered (a ConfigureNotify of the window after the
//   request), the window is seen at that frame, or a short while has passed.
//   Its size is the one the window will take: within the client's
//   WM_NORMAL_HINTS, so that a caller reading it back sees a refusal as the
//   window will make it.
// - Activation goes through _NET_ACTIVE_WINDOW, full screen through
//   _NET_WM_STATE (source: pager, with the latest server time seen). These
//   messages go to the root window unchecked: the root window does not
//   vanish, and the window manager ignores a window that has.
//
// Every operation returns false when observation has found the window gone.
// Windows must be window observation's.
class X11WindowFrames : public WindowFrames {
 public:
  X11WindowFrames(X11Connection& connection, X11Screens& screens, Scheduler& mainQueue);
  ~X11WindowFrames() override;
  X11WindowFrames(const X11WindowFrames&) = delete;
  X11WindowFrames& operator=(const X11WindowFrames&) = delete;

  std::optional<Point> position(const TrackedWindow& window) const override;
  std::optional<Size> size(const TrackedWindow& window) const override;
  bool setFrame(const TrackedWindow& window, Rect frame) override;
  bool setMain(const TrackedWindow& window) override;
  bool setFullscreen(const TrackedWindow& window, bool fullscreen) override;

 private:
  // What goes to the window manager for one window.
  struct Request {
    xcb_window_t window;
    Point position;  // root-window coordinates, outer frame
    Size clientSize;
  };

  // A frame asked for and not seen on the server yet, in program coordinates.
  // `request` is the sequence number of the request that went out for it;
  // none while it waits for the next turn.
  struct Pending {
    Rect frame;
    std::chrono::steady_clock::time_point until;
    std::optional<std::uint32_t> request;
    // Asked for before the window was shown: once it is, what the server
    // says of it holds.
    bool beforeShown = false;
  };

  // The frame of a window on its way out of being maximized: waiting for the
  // state to change, then, once sent and until `sentUntil`, for changes of
  // the frame extents or of the client's shadow.
  struct Held {
    Rect frame;
    Cancellable timer;
    std::optional<std::chrono::steady_clock::time_point> sentUntil;
  };

  bool placeBeforeShown(const X11Window& window, Rect frame);
  Request requestFor(xcb_window_t window, const ClientPlacement& placement, Rect frame) const;
  void hold(xcb_window_t window, Rect frame);
  void dropSentFrame(xcb_window_t window);
  void heldPropertyChanged(const xcb_property_notify_event_t& event);
  void release(xcb_window_t window);
  void settle(xcb_window_t window);
  Cancellable after(std::chrono::milliseconds delay, Scheduler::Task task);
  std::optional<Rect> outerFrame(const TrackedWindow& window) const;
  // The pending frame, else the window's frame; drops a pending frame that
  // the window stands at or that has expired.
  Rect expectedFrame(const X11Window& window) const;
  void setPending(xcb_window_t window, Rect frame, bool beforeShown = false);
  void answered(const xcb_configure_notify_event_t& event);
  Rect programFrame(const ClientPlacement& placement) const;
  void leaveMaximized(xcb_window_t window);
  // Replaces the window's request of this turn.
  void ask(Request request);
  void sendRequests();
  std::optional<std::uint32_t> moveResize(const Request& request);
  xcb_void_cookie_t configure(const Request& request, bool checked);
  bool activate(xcb_window_t window);
  bool sendToRoot(xcb_window_t window, Atom type, std::array<std::uint32_t, 5> data);
  Point origin() const;
  // The root window's size: no window is sized beyond it.
  Size screenSize() const;

  X11Connection& x_;
  X11Screens& screens_;
  Scheduler& mainQueue_;
  bool moveResizeSupported_ = false;
  mutable std::unordered_map<xcb_window_t, Pending> pending_;
  // This turn's requests, in the order their windows were first asked for.
  std::vector<Request> requests_;
  // The send posted for the next turn, while there is one.
  std::optional<Cancellable> sending_;
  // Frames waiting for their windows to leave the maximized state.
  std::unordered_map<xcb_window_t, Held> held_;
  X11Connection::HandlerId configured_;
  X11Connection::HandlerId propertyChanged_;
};

}  // namespace tilora
