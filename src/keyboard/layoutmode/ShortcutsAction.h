#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "keyboard/GuideKeyCode.h"
#include "platform/Geometry.h"
#include "platform/WindowObservation.h"
#include "store/KeyChord.h"
#include "store/RecordId.h"
#include "store/ShortcutMirror.h"

namespace tilora {

// What the shortcut store is told. Windows compare by handle.
namespace ShortcutsActions {

// Every stored binding, as the client returned it after a load or a write.
struct ShortcutsResponse {
  std::vector<ShortcutMirror> shortcuts;
  bool operator==(const ShortcutsResponse&) const = default;
};

// Records the chord as the global hotkey of `type`, or clears it without one.
struct UpdateShortcut {
  std::optional<KeyChord> chord;
  std::int32_t type = 0;
  bool operator==(const UpdateShortcut&) const = default;
};

// Records the chord as the rule's own hotkey, or deletes it without one.
struct UpdateCustomShortcut {
  RecordId rule;
  std::optional<KeyChord> chord;
  bool operator==(const UpdateCustomShortcut&) const = default;
};

// Puts the guide over `cover` (the usable area of a screen) with the outline
// at `window`, relative to that area's top-left corner.
struct ShowGuide {
  Rect cover;
  Rect window;
  bool operator==(const ShowGuide&) const = default;
};

// A key pressed in layout mode, with the event's modifier flags.
struct GuideTrigger {
  GuideKeyCode key;
  std::uint64_t flags = 0;
  bool operator==(const GuideTrigger&) const = default;
};

struct ShowQuickConfig {
  WindowRef window;
  bool operator==(const ShowQuickConfig&) const = default;
};

// A registered hotkey fired for this binding.
struct ShortcutTrigger {
  ShortcutMirror shortcut;
  bool operator==(const ShortcutTrigger&) const = default;
};

struct ReloadAll {
  bool operator==(const ReloadAll&) const = default;
};

// Drops every hotkey registration; the stored bindings stay.
struct UnregisterAll {
  bool operator==(const UnregisterAll&) const = default;
};

struct HideGuide {
  bool operator==(const HideGuide&) const = default;
};

// Keeps the guide up for another full delay.
struct KeepGuide {
  bool operator==(const KeepGuide&) const = default;
};

}  // namespace ShortcutsActions

using ShortcutsAction =
    std::variant<ShortcutsActions::ShortcutsResponse, ShortcutsActions::UpdateShortcut,
                 ShortcutsActions::UpdateCustomShortcut, ShortcutsActions::ShowGuide,
                 ShortcutsActions::GuideTrigger, ShortcutsActions::ShowQuickConfig,
                 ShortcutsActions::ShortcutTrigger, ShortcutsActions::ReloadAll,
                 ShortcutsActions::UnregisterAll, ShortcutsActions::HideGuide,
                 ShortcutsActions::KeepGuide>;

}  // namespace tilora
