#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/Entities.h"

namespace tilora {

// A value copy of a hotkey binding. An absent key stays absent.
struct ShortcutMirror {
  RecordId id;
  std::optional<std::string> key;
  std::int32_t modifiers = 0;
  std::int32_t type = 0;
  bool enabled = false;
  bool doubledModifiers = false;
  std::optional<RecordId> ruleID;

  static ShortcutMirror from(const RecordId& id, const Shortcut& shortcut) {
    return {id,
            shortcut.key,
            shortcut.modifiers,
            shortcut.type,
            shortcut.enabled,
            shortcut.doubledModifiers,
            shortcut.rule};
  }

  bool operator==(const ShortcutMirror&) const = default;
};

}  // namespace tilora
