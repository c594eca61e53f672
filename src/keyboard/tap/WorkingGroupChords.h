#pragma once

#include <vector>

#include "keyboard/tap/KeyTapLogic.h"
#include "platform/HotkeyRegistrar.h"

namespace tilora {

// The chords the working group takes from the focused application: Tab and the
// grave accent with the working-group modifier, and the digit keys with the
// group-index modifier. The tap counts a modifier as held whatever else is held
// with it, so each key comes with every combination of the other modifiers too.
// In order: Tab, the grave accent, then the digits in group order.
std::vector<HotKeyChord> workingGroupChords(WorkingGroupMasks masks);

}  // namespace tilora
