#pragma once

#include <optional>
#include <string>

namespace tilora {

// What the desktop offers Tilora, as the first-run window tells it: a display,
// a window manager that follows the window-manager conventions Tilora needs,
// a compositor (fades, translucent overlays) and a system tray (the icon).
struct DesktopReport {
  bool hasDisplay = false;
  // The display's name, as DISPLAY gives it.
  std::string displayName;
  // The running window manager's name; empty when it gives none. None: no
  // window manager runs.
  std::optional<std::string> windowManager;
  // The window manager supports what Tilora relies on.
  bool windowManagerSupported = false;
  bool hasCompositor = false;
  bool hasSystemTray = false;
  // In words the user can act on: what is missing; empty when nothing is.
  std::string whatIsMissing;

  // Tilora can follow and arrange windows here.
  bool isSuitable() const { return hasDisplay && windowManager && windowManagerSupported; }

  bool operator==(const DesktopReport&) const = default;
};

}  // namespace tilora
