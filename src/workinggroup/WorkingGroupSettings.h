#pragma once

#include <cstdint>
#include <string>

#include "keyboard/GuideKeyCode.h"
#include "keyboard/ShortcutManager.h"
#include "store/Settings.h"
#include "workinggroup/WorkingGroupManager.h"

namespace tilora {

// What the working-group settings pane changes: the working group on or off,
// the number of groups, whether it takes over the system's Command-Tab, and
// the modifier of the digit keys that open a group.
// Each change reaches the key tap at once; the number of groups goes through
// the working group's store, which stores it. Main thread only.
class WorkingGroupSettings {
 public:
  // Numbered groups the user can choose between.
  static constexpr int kMinGroupCount = 1;
  static constexpr int kMaxGroupCount = WorkingGroupState::maxGroupCount - 1;

  WorkingGroupSettings(Settings& settings, ShortcutManager& shortcuts,
                       WorkingGroupManager& workingGroup)
      : settings_(settings), shortcuts_(shortcuts), workingGroup_(workingGroup) {}

  // "isWorkingGroupEnabled"; true unless switched off.
  bool enabled() const { return settings_.isWorkingGroupEnabled(); }
  // Stores the switch; while it is off the keyboard never opens the panel.
  void setEnabled(bool enabled);

  // "workingGroupUseCommandTab"; false unless switched on.
  bool useCommandTab() const { return settings_.workingGroupUseCommandTab(); }
  // Stores the choice and moves the key tap's panel modifier: Command (Super)
  // when on, Option (Alt) when off.
  void setUseCommandTab(bool useCommandTab);

  // "workingGroupDigitModifier", a classic mask: Super unless another of
  // `kWorkingGroupDigitModifiers` was chosen.
  std::uint32_t digitModifier() const { return settings_.workingGroupDigitModifier(); }
  // Stores the choice and moves the key tap's group-index modifier; a mask
  // that is not one of them is ignored.
  void setDigitModifier(std::uint32_t mask);

  // The working-group chords another program holds now, in words that say
  // which and how to choose others; empty when none is.
  const std::string& takenChords() const { return shortcuts_.takenChordsText(); }
  // Whether another program holds the chord of `key` (Tab, the key above it,
  // a digit) under the modifiers in use now.
  bool isChordTaken(GuideKeyCode key) const { return shortcuts_.isWorkingGroupChordTaken(key); }
  // The pane appeared: the stored choice is applied again, as a change.
  void paneAppeared();

  // The number of numbered groups in use, as the store holds it.
  int userMaxGroupNum() const { return workingGroup_.state().userMaxGroupNum; }
  // A choice outside 1 to 10 is ignored.
  void setUserMaxGroupNum(int count);

 private:
  Settings& settings_;
  ShortcutManager& shortcuts_;
  WorkingGroupManager& workingGroup_;
};

}  // namespace tilora
