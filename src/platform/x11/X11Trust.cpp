/*
 * Checks whether this program can work on the X display and reports what it finds. describeDesktop
 * opens a connection of its own, records whether the compositor and system tray selections of the
 * screen have owners, finds the EWMH window manager and checks that it lists each atom of
 * kRequired. It stops at the first failure, no display or no window manager, with a message saying
 * what to do. whatIsMissing and isProcessTrusted both come from describeDesktop, so every query
 * opens a new connection.
 */
#include "platform/x11/X11Trust.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowManager.h"

namespace tilora {

namespace {

// The window manager must list every one of these; each one it lacks is named in the message.
constexpr Atom kRequired[] = {Atom::_NET_CLIENT_LIST, Atom::_NET_ACTIVE_WINDOW};

// An empty variable counts as unset, so an empty DISPLAY behaves like no DISPLAY.
bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

bool isWaylandSession() {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return isSet("WAYLAND_DISPLAY") || (type && std::string_view(type) == "wayland");
}

std::string noDisplay(const std::optional<std::string>& display) {
  if (isWaylandSession()) {
    return "This is a Wayland session without X11 access: Tilora arranges windows through X11. "
           "Log in to an X11 session (for example \"GNOME on Xorg\" or \"Plasma (X11)\"), or "
           "start Xwayland and set DISPLAY, then open Tilora again.";
  }
  // A display given to the constructor wins over DISPLAY; an empty name means neither was given.
  std::string name = display ? *display : (isSet("DISPLAY") ? std::getenv("DISPLAY") : "");
  if (name.empty()) {
    return "No X display: DISPLAY is not set. Start Tilora from your X11 desktop session, or "
           "set DISPLAY to your display (for example :0).";
  }
  return "No X display: cannot connect to \"" + name +
         "\". Check that the X server is running and that you may use it, then open Tilora "
         "again.";
}

std::string noWindowManager() {
  return "No EWMH window manager is running. Start one (for example KWin, Xfwm4, Mutter, "
         "Openbox or i3).";
}

std::string unsupported(const X11WindowManager& wm, const std::vector<std::string_view>& missing) {
  std::string list;
  // Joins the names with ", ", so two missing atoms read "_NET_CLIENT_LIST, _NET_ACTIVE_WINDOW".
  for (auto atom : missing) list += (list.empty() ? "" : ", ") + std::string(atom);
  const std::string name = wm.name.empty() ? "The window manager" : "The window manager " + wm.name;
  return name + " does not support " + list +
         ", which Tilora needs to follow and arrange windows. Use an EWMH window manager that "
         "does (for example KWin, Xfwm4, Mutter, Openbox or i3).";
}

}  // namespace

// The prompt flag is ignored: X11 has no prompt, so the check is the same.
bool X11Trust::isProcessTrusted(bool) {
  return whatIsMissing().empty();
}

std::string X11Trust::whatIsMissing() const {
  return describeDesktop().whatIsMissing;
}

DesktopReport X11Trust::describeDesktop() const {
  DesktopReport report;
  report.displayName = display_ ? *display_ : (isSet("DISPLAY") ? std::getenv("DISPLAY") : "");
  auto connection = X11Connection::open(display_);
  if (!connection) {
    report.whatIsMissing = noDisplay(display_);
    return report;
  }
  report.hasDisplay = true;
  // The selection names end in the screen number, so screen 0 gives "_NET_WM_CM_S0".
  const std::string screen = std::to_string(connection->screenNumber());
  report.hasCompositor =
      connection->selectionHasOwner(connection->internAtom("_NET_WM_CM_S" + screen));
  report.hasSystemTray =
      connection->selectionHasOwner(connection->internAtom("_NET_SYSTEM_TRAY_S" + screen));
  auto wm = X11WindowManager::find(*connection);
  if (!wm) {
    report.whatIsMissing = noWindowManager();
    return report;
  }
  report.windowManager = wm->name;
  std::vector<std::string_view> missing;
  for (Atom atom : kRequired) {
    if (!wm->supports(connection->atom(atom))) {
      missing.push_back(kAtomNames[static_cast<std::size_t>(atom)]);
    }
  }
  report.windowManagerSupported = missing.empty();
  if (!missing.empty()) report.whatIsMissing = unsupported(*wm, missing);
  return report;
}

}  // namespace tilora
