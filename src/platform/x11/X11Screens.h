#pragma once

#include <xcb/randr.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screens.h"
#include "platform/x11/Strut.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

// Screens from RandR 1.5 monitors; on an older RandR from the outputs and
// their CRTCs; without RandR the root window is one screen. The primary
// monitor comes first, the others in the server's order.
//
// - visible frame: the monitor less the struts of docks and panels
//   (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT) that reach into it, and
//   within the window manager's _NET_WORKAREA for the current desktop:
//   window managers keep panels of their own (a toolbar without a strut, a
//   taskbar whose strut is on a window inside their own frame) that only the
//   work area tells of. The work area is one rectangle for all monitors, so
//   with several monitors it counts only where no strut is known.
// - localized name: the EDID monitor name, else the output's name (a monitor
//   without outputs: its own name).
// - display number: the index of the monitor's output among the screen's
//   outputs; a monitor without outputs has none.
// - display UUID: a name-based UUID of the EDID manufacturer, product and
//   serial number, else of the output's name (else of the monitor's).
//
// What is read from the server is kept until it reports a change that can
// alter it: the monitors (with their outputs and EDIDs) until RandR's
// notifications or a ConfigureNotify of the root window; the struts and the
// work area until then, or until a strut, _NET_WORKAREA or
// _NET_CURRENT_DESKTOP property changes, a window the window manager does not
// manage (override-redirect) is mapped on the root window, or a window that
// holds a strut is unmapped, destroyed or leaves the client list (a tooltip
// does not make the monitors read again). A window new on the client list has
// its own struts read at once, nothing else: a new window does not make the
// reserved space read again. Those reports are read with
// the connection's other events, so a change is seen once the main loop has
// read it. Main thread only.
class X11Screens : public ScreenServices {
 public:
  explicit X11Screens(X11Connection& connection);
  ~X11Screens() override;
  X11Screens(const X11Screens&) = delete;
  X11Screens& operator=(const X11Screens&) = delete;

  std::vector<NativeScreen> screens() const override;
  // The screen sharing the most area with the active window; the primary
  // screen when no window is active (nothing has the focus, as on xfwm4 once
  // a window closed) or the active one is on no screen; none without screens.
  std::optional<NativeScreen> mainScreen() const override;

  // The primary screen's top-left corner, the origin of program coordinates.
  static Point origin(const std::vector<NativeScreen>& screens);
  // The same, for the current screens.
  Point origin() const;
  // Runs `changed` whenever RandR reports a change of monitors, outputs or
  // CRTCs, the root window is configured, or the reserved space changes (but
  // for unmanaged windows mapped on the root window, which are only read anew).
  void subscribe(std::function<void()> changed) { listeners_.push_back(std::move(changed)); }

 private:
  struct Monitor {
    ScreenId id = 0;
    Rect frame;
    std::string name;
    bool primary = false;
    std::vector<xcb_randr_output_t> outputs;
  };
  // What docks, panels and the window manager keep from windows.
  struct Reserved {
    // By the window that holds each.
    std::map<xcb_window_t, Strut> struts;
    // The client list as it was when the struts were read, sorted.
    std::vector<xcb_window_t> listed;
    // The current desktop's, root-window coordinates.
    std::optional<Rect> workArea;
  };
  struct OutputFacts {
    std::optional<std::uint32_t> index;
    std::string name;
    std::optional<std::string> edidName;
    std::optional<std::string> edidIdentity;
  };

  std::vector<Monitor> monitors() const;
  std::vector<Monitor> randrMonitors() const;
  std::vector<Monitor> outputMonitors() const;
  Monitor rootMonitor() const;
  OutputFacts outputFacts(xcb_randr_output_t output,
                          const std::vector<xcb_randr_output_t>& allOutputs) const;
  std::vector<xcb_randr_output_t> allOutputs() const;
  // The screen of a monitor; its visible frame is the whole frame.
  NativeScreen describe(const Monitor& monitor,
                        const std::vector<xcb_randr_output_t>& outputs) const;
  Reserved readReserved() const;
  std::map<xcb_window_t, Strut> readStruts(std::vector<xcb_window_t>& listed) const;
  std::map<xcb_window_t, Strut> readStrutsOf(const std::vector<xcb_window_t>& windows) const;
  // Takes in a changed client list; the reserved space changes when a window
  // new on it or gone from it holds a strut.
  void takeInClientList();
  // Drops the reserved space when `window` holds a strut.
  void strutHolderGone(xcb_window_t window);
  std::optional<Rect> readWorkArea() const;
  std::vector<xcb_window_t> strutCandidates(std::vector<xcb_window_t>& listed) const;
  std::optional<Rect> activeWindowFrame() const;
  // The kept monitors and reserved space, each read first when there are none.
  const std::vector<NativeScreen>& monitorScreens() const;
  const Reserved& reserved() const;
  std::vector<NativeScreen> readMonitorScreens() const;
  void selectChangeEvents();
  // Drops the kept monitors and reserved space and tells the listeners.
  void monitorsChanged();
  // Drops the reserved space and tells the listeners.
  void reservedChanged();
  void listenForStrutChanges();

  X11Connection& x_;
  // RandR's version as (major × 100 + minor); 0 without RandR.
  int randrVersion_ = 0;
  std::vector<X11Connection::HandlerId> handlers_;
  std::vector<std::function<void()>> listeners_;
  mutable std::optional<std::vector<NativeScreen>> monitors_;
  mutable std::optional<Reserved> reserved_;
};

}  // namespace tilora
