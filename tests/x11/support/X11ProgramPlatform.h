/*
 * Wires the program's Platform on one display out of real X11 and desktop backends, with the
 * mouse, update feed, launch at login and settings held in memory. Members initialise in
 * declaration order: the connection opens first, and each later member that takes *connection
 * relies on that. platform is declared last and binds references to all the earlier members, so
 * reordering fields can hand it unconstructed objects. UnaskedUpdateFeed turns any update check
 * into a test failure.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Platform.h"
#include "platform/UpdateFeedFetcher.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "platform/x11/X11KeyEventTap.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Trust.h"
#include "platform/x11/X11WindowFrames.h"
#include "platform/x11/X11WindowObservation.h"
#include "platform/xdg/DesktopWorkspace.h"
#include "platform/xkb/XkbKeyTable.h"
#include "store/TextEquivalence.h"
#include "x11/support/RealTimeScheduler.h"
#include "x11/support/X11MainLoop.h"

namespace tilora::testing {

// An update feed these tests never expect to be asked.
class UnaskedUpdateFeed : public UpdateFeedFetcher {
 public:
  // The callback is never called, so a fetch also never completes; ADD_FAILURE lets the test go
  // on.
  void fetch(const std::string&, std::function<void(Outcome)>) override {
    ADD_FAILURE() << "the update feed was fetched";
  }
};

// The program's platform on one display, wired as the program wires it: the
// X11 backend, the desktop entries and the key names; the mouse, the update
// feed, launch at login and the settings are kept in memory.
struct X11ProgramPlatform {
  // Only trust and tap take arguments here; tap receives hotkeys, which is declared before tap and
  // so already built.
  explicit X11ProgramPlatform(const std::string& display)
      : connection(X11Connection::open(display)),
        trust(display),
        tap(*connection, hotkeys, display) {}

  std::unique_ptr<X11Connection> connection;
  RealTimeScheduler mainQueue;
  // Declared after connection and mainQueue, which it holds by reference.
  X11MainLoop loop{*connection, mainQueue};
  X11Screens screens{*connection};
  // Made through a factory that returns a shared_ptr; platform refers to the pointee.
  std::shared_ptr<X11WindowObservation> observation =
      X11WindowObservation::create(*connection, screens, mainQueue);
  X11WindowFrames windowFrames{*connection, screens, mainQueue};
  X11Trust trust;
  X11RunningApplications running{*connection};
  X11HotkeyRegistrar hotkeys{*connection};
  // Must stay declared after hotkeys, for the constructor's initialiser list.
  X11KeyEventTap tap;
  XkbKeyTable keyTable;
  DesktopWorkspace workspace;
  SimMouseMonitor mouse;
  UnaskedUpdateFeed updateFeed;
  SimLaunchAtLogin launchAtLogin;
  MemoryUserDefaults defaults;
  // The designated initialisers must follow Platform's field order. unixTime returns a fixed
  // constant, so anything that depends on the clock gives the same result in every run.
  Platform platform{.mainQueue = mainQueue,
                    .trust = trust,
                    .screens = screens,
                    .windowFrames = windowFrames,
                    .observation = *observation,
                    .workspace = workspace,
                    .runningApplications = running,
                    .mouse = mouse,
                    .keyboard = tap,
                    .hotkeys = hotkeys,
                    .keyTable = keyTable,
                    .updateFeed = updateFeed,
                    .launchAtLogin = launchAtLogin,
                    .defaults = defaults,
                    .textEquality = exactTextEquality,
                    .unixTime = [] { return 1700000000.0; }};
};

}  // namespace tilora::testing
