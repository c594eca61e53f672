#pragma once

#include <xcb/xcb.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/WindowObservation.h"
#include "platform/x11/X11AppearingWindows.h"
#include "platform/x11/X11Application.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Window.h"

namespace tilora {

// Window observation on an EWMH window manager.
//
// - Known windows: the normal and dialog clients of _NET_CLIENT_LIST, in its
//   order (docks, desktops, menus and the like are left out). Windows on other
//   desktops are known when the window manager lists them.
// - Applications: the windows of one process (_NET_WM_PID and
//   WM_CLIENT_MACHINE, else one WM_CLASS); launched with its first window seen,
//   terminated with its last window gone. A window whose WM_CLASS class and
//   client leader both differ from those of the first window of the process it
//   names does not belong to that process: it is filed by its WM_CLASS.
// - Events, each after the change, from dispatchPendingEvents on the main
//   thread: client list changes and DestroyNotify (created, destroyed,
//   launched, terminated), ConfigureNotify, ReparentNotify, MapNotify,
//   _NET_FRAME_EXTENTS and _GTK_FRAME_EXTENTS (frame changed), WM_NAME /
//   _NET_WM_NAME (title changed), _NET_ACTIVE_WINDOW (front-most application
//   and main window changed), what X11Screens reports (screens changed, when
//   the screens did change: monitors, struts, the work area),
//   _NET_CURRENT_DESKTOP (space changed). A change that changes nothing is not
//   announced. Windows made and not shown yet (X11AppearingWindows) are told
//   as appearing, each time they are ready. _NET_WM_STATE is read again as it
//   changes (full screen, maximized), without an event of its own.
// - Each window's placement is read from the server when the window is added
//   and again on each of its frame events above; its WM_NORMAL_HINTS when it
//   is added and again when they change. X11WindowFrames works from these.
// - A window unmapped (UnmapNotify) or withdrawn by the window manager
//   (WM_STATE Withdrawn or removed) announces no frame change until it is
//   mapped (MapNotify) or managed again, which then announces where it is:
//   a client that hides its window before destroying it leaves a bare window
//   behind once the window manager takes its border away, and that is not
//   the frame to remember. Windows on other desktops and minimized windows
//   the window manager unmaps announce their frame when they show again.
// - The external flag is false only for a frame change whose new position and
//   size are each either unchanged or one that X11WindowFrames asked for on
//   that window (the last few requests are remembered). Everything else —
//   windows appearing and going, full-screen changes, a frame the window
//   manager or the window adjusted (a minimum size, for example) — counts as
//   external.
//
// Windows present when initialize() runs are known without created events.
class X11WindowObservation : public WindowObservation,
                             public ObservationState,
                             public std::enable_shared_from_this<X11WindowObservation> {
 public:
  static std::shared_ptr<X11WindowObservation> create(X11Connection& connection,
                                                      X11Screens& screens, Scheduler& mainQueue);
  ~X11WindowObservation() override;
  X11WindowObservation(const X11WindowObservation&) = delete;
  X11WindowObservation& operator=(const X11WindowObservation&) = delete;

  // Fails when no EWMH window manager runs; the result comes on a later turn
  // of the main queue.
  void initialize(std::function<void(Result)> done) override;

  std::vector<WindowRef> knownWindows() const override;
  ApplicationRef frontmostApplication() const override { return frontmost_; }
  std::vector<ScreenRef> screens() const override { return trackedScreens_; }
  void subscribe(ObservationHandlers handlers) override;

 private:
  using WindowPtr = std::shared_ptr<X11Window>;
  using ApplicationPtr = std::shared_ptr<X11Application>;

  X11WindowObservation(X11Connection& connection, X11Screens& screens, Scheduler& mainQueue);

  std::string start();
  void listenForEvents();
  void onPropertyNotify(const xcb_property_notify_event_t& event);
  void onRootProperty(xcb_atom_t property);
  void onClientProperty(const WindowPtr& window, xcb_atom_t property);

  // Brings the known windows in line with _NET_CLIENT_LIST; `announce` is
  // false for the windows found at start.
  void readClientList(bool announce);
  void addClients(const std::vector<xcb_window_t>& windows, bool announce);
  void addClient(ClientProperties properties, X11SizeHints sizeHints, std::optional<Rect> madeAt,
                 bool announce);
  ApplicationPtr applicationFor(const ClientProperties& properties, bool& launched);
  // The key of the application the window is filed under.
  std::string applicationKeyOf(const ClientProperties& properties) const;
  void appearingReady(ClientProperties properties, X11SizeHints sizeHints);
  void appearingLeft(xcb_window_t window);
  // Ends a listed window's appearing (its appearing window turns invalid);
  // where its program made it, when it was given a frame before it was shown.
  std::optional<Rect> stopAppearing(xcb_window_t window);
  void noteBorder(const X11Window& window);
  void remove(const WindowPtr& window);
  void readActiveWindow(bool announce);
  void readCurrentDesktop(bool announce);
  void refreshScreens(bool announce);
  void refreshFrame(const WindowPtr& window);
  void refreshWithdrawn(const WindowPtr& window);
  void refreshTitle(const WindowPtr& window);
  void refreshStates(const WindowPtr& window);
  // Full screen and maximized, from the window's _NET_WM_STATE as last read.
  void takeStates(X11Window& window) const;
  // A checked request: its outcome is read once the server has answered more.
  xcb_void_cookie_t selectClientEvents(xcb_window_t window);

  WindowPtr find(xcb_window_t window) const;
  template <typename Event, typename... Args>
  void notify(Event ObservationHandlers::*event, const Args&... args);

  X11Connection& x_;
  X11Screens& screenServices_;
  Scheduler& mainQueue_;
  std::vector<X11Connection::HandlerId> handlers_;
  std::vector<ObservationHandlers> subscribers_;

  std::vector<WindowPtr> windows_;
  // A window told as appearing and its application, which is filed only once
  // the window is shown.
  struct Appearing {
    WindowPtr window;
    ApplicationPtr application;
  };
  std::unique_ptr<X11AppearingWindows> appearingWindows_;
  std::map<xcb_window_t, Appearing> appearing_;
  // The border the window manager gave the window it framed last.
  std::optional<FrameExtents> shownBorder_;
  std::map<std::string, ApplicationPtr> applications_;
  // Listed clients that are not tracked (docks and the like), read once.
  std::set<xcb_window_t> ignored_;
  ApplicationPtr frontmost_;
  std::vector<NativeScreen> nativeScreens_;
  std::vector<ScreenRef> trackedScreens_;
  Point origin_;
  std::optional<std::uint32_t> currentDesktop_;
  bool started_ = false;
};

}  // namespace tilora
