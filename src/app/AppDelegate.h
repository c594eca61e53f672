#pragma once

#include <functional>
#include <string>

#include "platform/Trust.h"

namespace tilora {

// The program's answers to the application's life events: the launch (crash
// reports, the trust check, then the set-up or the permission gate) and a
// second start of the program while it runs. Main thread only.
class AppDelegate {
 public:
  struct Links {
    Trust& trust;
    // Starts the local crash reports.
    std::function<void()> startUsageService;
    // Sets up every owner (once: later calls do nothing).
    std::function<void()> setUpServices;
    // Runs without trust, with what is missing in words the user can act on.
    std::function<void(const std::string& whatIsMissing)> showPermissionGate;
    std::function<void()> showPreferences;
  };

  explicit AppDelegate(Links links);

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
