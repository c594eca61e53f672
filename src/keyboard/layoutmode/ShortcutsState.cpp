/*
 * Supplies layout-mode data for the shortcut store: the applications that layout-mode keys skip,
 * and the chord of a stored binding.
 */
#include "keyboard/layoutmode/ShortcutsState.h"

#include <algorithm>

namespace tilora {

std::vector<std::string> guideBlockedBundleIds(const std::string& ownBundleId) {
  return {ownBundleId, "com.apple.notificationcenterui", "com.pilotmoon.popclip",
          "com.apple.controlcenter"};
}

std::optional<KeyChord> storedChordOfType(const ShortcutsState& state, std::int32_t type,
                                          const KeyTable& keys) {
  // Matches on the mirror's `type` field, so when several bindings share a type only the first in
  // `shortcuts` counts.
  auto found = std::ranges::find(state.shortcuts, type, &ShortcutMirror::type);
  if (found == state.shortcuts.end()) return std::nullopt;
  return chordFromShortcut(*found, keys);
}

}  // namespace tilora
