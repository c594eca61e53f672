#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/HotkeyRegistrar.h"
#include "platform/KeyTable.h"

namespace tilora {

struct ShortcutMirror;

// One recorded key combination: a key with modifiers, or a double tap of one
// modifier. Modifiers use the classic mask (Command 0x0100, Shift 0x0200,
// Option 0x0800, Control 0x1000). For a doubled-modifier chord `modifiers`
// names the tapped modifier and `key` is not used.
struct KeyChord {
  std::string key;  // the key's name in the key table
  std::uint32_t modifiers = 0;
  bool doubledModifiers = false;

  // The key named `keyName` with the modifiers of a classic mask. The key is
  // kept under the table's own spelling of its name. None when the table has
  // no such key or the mask holds anything but the four modifiers.
  static std::optional<KeyChord> withModifiers(std::string_view keyName, std::uint32_t classicMask,
                                               const KeyTable& keys);
  // A double tap of the modifier in `classicMask`. None unless the mask names
  // exactly one modifier.
  static std::optional<KeyChord> doubledModifier(std::uint32_t classicMask);
  // The key named `keyName` with the modifiers held in a key event's `flags`;
  // the flags' other bits (Caps Lock, keypad) are left out. None when the table
  // has no such key.
  static std::optional<KeyChord> withEventFlags(std::string_view keyName, std::uint64_t flags,
                                                const KeyTable& keys);

  // The chord as the registrar watches for it. None when the table has no key
  // of this chord's name.
  std::optional<HotKeyChord> hotKeyChord(const KeyTable& keys) const;

  bool operator==(const KeyChord&) const = default;
};

// The chord of a stored hotkey: a doubled chord from its modifiers alone,
// otherwise its key looked up by name with its modifiers. None when the
// hotkey has no key, the table does not know the name, or the chord cannot
// be made.
std::optional<KeyChord> chordFromShortcut(const ShortcutMirror& shortcut, const KeyTable& keys);

}  // namespace tilora
