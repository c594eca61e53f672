/*
 * Applies the settings pane's choices: each stored toggle is written to `Settings` before the
 * shortcut masks are refreshed, so the key tap reads the new value; the group count goes through
 * the working group's store instead.
 */
#include "workinggroup/WorkingGroupSettings.h"

namespace tilora {

void WorkingGroupSettings::setEnabled(bool enabled) {
  shortcuts_.setWorkingGroupEnabled(enabled);
}

void WorkingGroupSettings::setUseCommandTab(bool useCommandTab) {
  settings_.setWorkingGroupUseCommandTab(useCommandTab);
  shortcuts_.updateMasks();
}

void WorkingGroupSettings::setDigitModifier(std::uint32_t mask) {
  settings_.setWorkingGroupDigitModifier(mask);
  shortcuts_.updateMasks();
}

void WorkingGroupSettings::paneAppeared() {
  // Writing the current choice back re-runs `updateMasks`.
  setUseCommandTab(useCommandTab());
}

void WorkingGroupSettings::setUserMaxGroupNum(int count) {
  // Only 1 to 10 pass; anything else is dropped without a change.
  if (count < kMinGroupCount || count > kMaxGroupCount) return;
  workingGroup_.send(WorkingGroupActions::UpdateUserMaxGroupNum{count});
}

}  // namespace tilora
