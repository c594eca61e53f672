#pragma once

#include <functional>

#include "arch/Scheduler.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyEvents.h"
#include "platform/KeyTable.h"
#include "platform/LaunchAtLogin.h"
#include "platform/MouseMonitor.h"
#include "platform/RunningApplications.h"
#include "platform/Screens.h"
#include "platform/Trust.h"
#include "platform/UpdateFeedFetcher.h"
#include "platform/UserDefaults.h"
#include "platform/WindowFrames.h"
#include "platform/WindowObservation.h"
#include "platform/Workspace.h"
#include "store/TextEquivalence.h"

namespace tilora {

// Every facility the owners need of the system, in one place. The program
// fills it from the X11 backend, the desktop entries and Qt; tests fill it
// from the simulated desktop. Every reference outlives the owners.
struct Platform {
  Scheduler& mainQueue;
  Trust& trust;
  ScreenServices& screens;
  WindowFrames& windowFrames;
  WindowObservation& observation;
  const Workspace& workspace;
  const RunningApplications& runningApplications;
  MouseMonitor& mouse;
  KeyEventTap& keyboard;
  HotkeyRegistrar& hotkeys;
  const KeyTable& keyTable;
  UpdateFeedFetcher& updateFeed;
  LaunchAtLogin& launchAtLogin;
  UserDefaults& defaults;
  // How stored texts (application ids, titles) are compared.
  TextEquivalence textEquality;
  // Seconds since the Unix epoch, now.
  std::function<double()> unixTime;
};

}  // namespace tilora
