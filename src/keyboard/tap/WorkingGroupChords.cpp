/*
 * Builds the hotkey chords the working group claims: each key with its own modifier plus every
 * subset of the remaining classic modifier bits. Tab and the grave accent use the working-group
 * mask, and the digit keys use the group-index mask.
 */
#include "keyboard/tap/WorkingGroupChords.h"

#include <cstdint>

#include "keyboard/GuideKeyCode.h"
#include "platform/ModifierMasks.h"

namespace tilora {

namespace {

// `key` with the modifier `mask` and each combination of the other modifiers,
// fewest first.
void addChords(std::vector<HotKeyChord>& chords, GuideKeyCode key, std::uint64_t mask) {
  const std::uint32_t held = classicMaskOfEventFlags(mask);
  const std::uint32_t others = kClassicModifierBits & ~held;
  // `(extra - others) & others` steps through the subsets of `others` in increasing numeric order,
  // starting at 0 and stopping after `others` itself. For example, with others = 0b101 the values
  // are 0, 1, 4 and 5, so four chords are added.
  for (std::uint32_t extra = 0;; extra = (extra - others) & others) {
    chords.push_back({static_cast<std::uint16_t>(key), held | extra, false});
    if (extra == others) break;
  }
}

}  // namespace

std::vector<HotKeyChord> workingGroupChords(WorkingGroupMasks masks) {
  std::vector<HotKeyChord> chords;
  addChords(chords, GuideKeyCode::tab, masks.workingGroup);
  addChords(chords, GuideKeyCode::grave, masks.workingGroup);
  for (GuideKeyCode digit : kGroupDigitKeys) addChords(chords, digit, masks.groupIndex);
  return chords;
}

}  // namespace tilora
