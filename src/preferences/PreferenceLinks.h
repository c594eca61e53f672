#pragma once

#include <functional>

#include "keyboard/ShortcutManager.h"
#include "platform/KeyTable.h"
#include "platform/LaunchAtLogin.h"
#include "platform/Screens.h"
#include "preferences/AppVersion.h"
#include "preferences/PreferenceStore.h"
#include "preferences/UpdatesManager.h"
#include "store/AppCatalogue.h"
#include "store/Settings.h"
#include "workinggroup/WorkingGroupManager.h"

namespace tilora {

// What the preference window's panes read and change; every reference
// outlives the window.
struct PreferenceLinks {
  Settings& settings;
  ShortcutManager& shortcuts;
  WorkingGroupManager& workingGroup;
  UpdatesManager& updates;
  LaunchAtLogin& launchAtLogin;
  const KeyTable& keyTable;
  AppVersion version;
  // Hides or shows the tray icon, and stores the choice.
  std::function<void(bool hidden)> setMenubarIconHidden;
  // Opens the interactive tutorial; empty while there is none.
  std::function<void()> showTutorial;
  // The connected screens, for the rule editor's Monitor picker; none: the
  // picker lists no screen.
  const ScreenServices* screens = nullptr;
  // The applications the Main window and Excluded panes pick from, with
  // their icons; the Rules, Main window and Excluded panes need it.
  const AppCatalogue* catalogue = nullptr;
  // The open window's preference store: set by the preference manager for
  // each window it makes, before the window's panes are made, and cleared
  // once the window is gone. The Rules, Main window and Excluded panes work
  // through it.
  PreferenceStore* store = nullptr;
};

}  // namespace tilora
