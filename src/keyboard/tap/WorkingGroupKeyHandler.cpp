/*
 * Turns a working-group key into panel calls according to whether the panel is shown. While it is
 * shown, keys move the selection, hide the panel or raise the selected window. While it is hidden,
 * only a key arriving with its matching modifier held opens the panel, either listing all groups
 * or showing one group.
 */
#include "keyboard/tap/WorkingGroupKeyHandler.h"

namespace tilora {

void WorkingGroupKeyHandler::handle(GuideKeyCode key, WorkingGroupKeysDown keysDown) {
  if (panel_.isShow()) {
    walkPanel(key);
  } else {
    openPanel(key, keysDown);
  }
}

void WorkingGroupKeyHandler::walkPanel(GuideKeyCode key) {
  const bool shiftHeld = (keyboard_.currentModifierFlags() & EventFlags::shift) != 0;
  // Shift-Tab is rewritten to Down before dispatch, so it moves the group selection forward rather
  // than stepping windows.
  if (key == GuideKeyCode::tab && shiftHeld) key = GuideKeyCode::down;
  // Digits are resolved before the switch, so a digit key never reaches the switch's cases.
  if (auto group = groupIndexOfDigit(key)) return digitOnShownPanel(*group);
  switch (key) {
    case GuideKeyCode::left:
      return panel_.reduceWindowIndex();
    case GuideKeyCode::right:
    case GuideKeyCode::tab:
    case GuideKeyCode::grave:
      return panel_.increaseWindowIndex();
    case GuideKeyCode::up:
      return panel_.reduceGroupIndex();
    case GuideKeyCode::down:
      return panel_.increaseGroupIndex();
    case GuideKeyCode::esc:
      return panel_.hidePanel();
    case GuideKeyCode::enter:
      panel_.hidePanel();
      return panel_.raiseSelectedWindow();
    default:
      return;
  }
}

void WorkingGroupKeyHandler::openPanel(GuideKeyCode key, WorkingGroupKeysDown keysDown) {
  // Tab opens the panel on all groups; the grave accent opens it on a single group without naming
  // which one.
  if (keysDown.workingGroup && key == GuideKeyCode::tab)
    return panel_.showPanel(false, std::nullopt);
  if (keysDown.workingGroup && key == GuideKeyCode::grave) {
    return panel_.showPanel(true, std::nullopt);
  }
  auto group = groupIndexOfDigit(key);
  // A digit opens only its own group, and only when the group-index modifier was held.
  if (keysDown.groupIndex && group) panel_.showPanel(true, group);
}

// A digit on the group the panel shows alone steps through that group's windows.
void WorkingGroupKeyHandler::digitOnShownPanel(int group) {
  // The comparison is false when the panel lists all groups (no single index), so a digit then
  // switches the panel to that group alone.
  if (panel_.singleGroupIndex() == group) return panel_.increaseWindowIndex();
  panel_.showPanel(true, group);
}

}  // namespace tilora
