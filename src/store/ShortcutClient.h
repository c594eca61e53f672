#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "arch/Effect.h"
#include "store/CoreDataUtils.h"
#include "store/KeyChord.h"
#include "store/ShortcutMirror.h"

namespace tilora {

// The shortcut store's access to the stored hotkeys: the global ones, one per
// type code (0 "Layout All:", 1 "Layout window:", 2 "Switching Displays:"),
// and the rules' own, type 4, one per rule. Every operation does its store
// work when called and returns an effect that emits every hotkey once, in
// fetch order. Every write enables the hotkey.
struct ShortcutClient {
  using Shortcuts = std::vector<ShortcutMirror>;

  // The type codes of the global hotkeys: lay out all windows, layout mode
  // for the front-most window, send it to the next display.
  static constexpr std::int32_t kLayoutAllType = 0;
  static constexpr std::int32_t kLayoutWindowType = 1;
  static constexpr std::int32_t kSwitchDisplayType = 2;
  // The type code of a rule's own hotkey.
  static constexpr std::int32_t kRuleType = 4;

  // Every hotkey.
  std::function<Effect<Shortcuts>()> reloadAll;
  // Records the chord as the hotkey of that type, or clears that hotkey when
  // there is no chord. Only the first hotkey of the type is touched.
  std::function<Effect<Shortcuts>(std::optional<KeyChord> chord, std::int32_t type)> updateShortcut;
  // Deletes the rule's hotkey, if it has one.
  std::function<Effect<Shortcuts>(RecordId rule)> deleteShortcut;
  // Records the chord as the rule's hotkey, first deleting the hotkeys of
  // rules that no longer exist. Changes nothing when the rule does not exist.
  std::function<Effect<Shortcuts>(RecordId rule, KeyChord chord)> updateCustomShortcut;

  static ShortcutClient live(CoreDataUtils& data);
};

}  // namespace tilora
