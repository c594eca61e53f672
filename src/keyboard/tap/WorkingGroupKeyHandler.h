#pragma once

#include "keyboard/GuideKeyCode.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "keyboard/tap/KeyTapLogic.h"
#include "platform/KeyEvents.h"

namespace tilora {

// Turns a working-group key into panel commands, on the main thread. While the
// panel is shown the keys walk its selection; while it is hidden, Tab, the
// grave accent and the digit keys open it.
class WorkingGroupKeyHandler {
 public:
  // `keyboard` tells which modifiers are held right now (Shift-Tab walks back).
  WorkingGroupKeyHandler(WorkingGroupPanelLink& panel, const KeyEventTap& keyboard)
      : panel_(panel), keyboard_(keyboard) {}

  // `keysDown`: the working-group modifiers held when the key went down.
  void handle(GuideKeyCode key, WorkingGroupKeysDown keysDown);

 private:
  void walkPanel(GuideKeyCode key);
  void openPanel(GuideKeyCode key, WorkingGroupKeysDown keysDown);
  void digitOnShownPanel(int group);

  WorkingGroupPanelLink& panel_;
  const KeyEventTap& keyboard_;
};

}  // namespace tilora
