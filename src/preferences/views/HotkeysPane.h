#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "preferences/PreferenceLinks.h"

class QGridLayout;

namespace tilora {

class HotkeyView;

// The Hotkeys pane: a recorder for each global hotkey — layout the front-most
// window (type 1), layout all windows (type 0), move the window to another
// display (type 2). Each shows the first stored binding of its type and
// follows the shortcut store, so a change made elsewhere shows here; a chord
// recorded or cleared is written through the shortcut store. Main thread.
class HotkeysPane : public QWidget {
 public:
  explicit HotkeysPane(PreferenceLinks& links, QWidget* parent = nullptr);
  HotkeysPane(const HotkeysPane&) = delete;
  HotkeysPane& operator=(const HotkeysPane&) = delete;

  // The recorder of the hotkey of `type`; null for a type the pane has not.
  HotkeyView* recorder(std::int32_t type) const;

 private:
  struct Row {
    std::int32_t type;
    HotkeyView* recorder;
  };

  void addRow(const QString& label, std::int32_t type, const QString& caption);

  PreferenceLinks& links_;
  QGridLayout* grid_;
  std::vector<Row> rows_;
};

}  // namespace tilora
