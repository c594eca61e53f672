#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "preferences/PreferenceLinks.h"
#include "preferences/views/WebLinks.h"

class QCheckBox;
class QGridLayout;
class QVBoxLayout;

namespace tilora {

class HotkeyView;

// The General pane: the version and the tutorials link, then Startup (launch
// at login), the layout hotkey, Auto Layout, the tray icon and the update
// checks, each as a labelled row with its caption, and the links to the
// program's pages that have an address. Every control shows its setting when
// the pane is made and writes it when the user changes it; the hotkey follows
// the shortcut store, so a change made elsewhere shows here too. Main thread
// only.
class GeneralPane : public QWidget {
 public:
  // `showHotkeys` selects the Hotkeys pane.
  GeneralPane(PreferenceLinks& links, std::vector<WebLink> webLinks,
              std::function<void()> showHotkeys, QWidget* parent = nullptr);

 private:
  QWidget* versionLine();
  void addRows(QGridLayout* rows);
  QWidget* hotkeyControls();
  QWidget* updateControls();
  QCheckBox* settingSwitch(const QString& text, const char* name, bool on,
                           std::function<void(bool)> changed);
  QWidget* linkRow(const std::vector<WebLink>& webLinks);

  PreferenceLinks& links_;
  std::function<void()> showHotkeys_;
  HotkeyView* hotkey_ = nullptr;
};

}  // namespace tilora
