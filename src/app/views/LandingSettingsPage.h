#pragma once

#include <QWidget>

#include "preferences/PreferenceLinks.h"

namespace tilora {

class HotkeyView;

// The first-run window's basic settings: launch at login, the hotkey that
// lays out the front-most window, and hiding the tray icon, each with its
// note. The recorder shows the stored layout hotkey and follows the shortcut
// store's answers; a chord recorded or cleared is written through it. Main
// thread only.
class LandingSettingsPage : public QWidget {
 public:
  explicit LandingSettingsPage(PreferenceLinks& links, QWidget* parent = nullptr);
  LandingSettingsPage(const LandingSettingsPage&) = delete;
  LandingSettingsPage& operator=(const LandingSettingsPage&) = delete;

  HotkeyView& recorder() { return *recorder_; }

 private:
  QWidget* hotkeyRecorder();
  QWidget* menubarIconSwitch();

  PreferenceLinks& links_;
  HotkeyView* recorder_ = nullptr;
};

}  // namespace tilora
