#pragma once

#include <functional>

#include "platform/Trust.h"

namespace tilora {

// The program's answers to the application's life events: the launch (crash
// reports, the trust check, then the set-up or the first-run window) and a
// second start of the program while it runs. Main thread only.
class AppDelegate {
 public:
  struct Links {
    Trust& trust;
    // Starts the local crash reports.
    std::function<void()> startUsageService;
    // Sets up every owner (once: later calls do nothing).
    std::function<void()> setUpServices;
    // Whether the first run was made before (the first-run window reached
    // its desktop page once).
    std::function<bool()> hasRequestedBefore;
    // Opens the first-run window, which sets up once the desktop is suitable
    // and the window closes.
    std::function<void(bool requestedBefore)> showPermissionGate;
    std::function<void()> showPreferences;
  };

  explicit AppDelegate(Links links);

  // Sets up at once on a suitable desktop once the first run is behind;
  // otherwise opens the first-run window: on the first start, to greet the
  // user and record the layout hotkey, and whenever the desktop lacks what
  // Tilora needs.
  void applicationDidFinishLaunching();
  // The program was started again while running: the preferences open.
  // Always answers yes.
  bool applicationShouldHandleReopen();
  // The program lives in the tray: closing its last window does not end it.
  static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }

 private:
  Links links_;
};

}  // namespace tilora
