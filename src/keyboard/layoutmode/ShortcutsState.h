#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/LayoutMode.h"
#include "platform/KeyTable.h"
#include "platform/Uuid.h"
#include "store/KeyChord.h"
#include "store/ShortcutMirror.h"

namespace tilora {

// What the shortcut store knows: the stored hotkey bindings as last returned
// by the client, and layout mode — whether the guide is up and the mode last
// applied since it came up.
struct ShortcutsState {
  Uuid id = Uuid::random();
  std::vector<ShortcutMirror> shortcuts;
  // Layout mode is on: the guide is on screen.
  bool guideIsShow = false;
  // Cleared when the guide hides; kept while it is shown again and again.
  std::optional<LayoutMode> latestLayoutMode;

  bool operator==(const ShortcutsState&) const = default;
};

// The applications whose windows layout-mode keys leave alone: the program's
// own (empty text when it has no application id) and system overlays.
std::vector<std::string> guideBlockedBundleIds(const std::string& ownBundleId);

// The chord of the first stored binding of `type`, as the panes show it; none
// without such a binding or when its chord cannot be rebuilt.
std::optional<KeyChord> storedChordOfType(const ShortcutsState& state, std::int32_t type,
                                          const KeyTable& keys);

}  // namespace tilora
