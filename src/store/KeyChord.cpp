/*
 * Builds key chords from key names, modifier masks, event flags and stored hotkeys, and converts
 * them into the registrar's form, resolving key names through a KeyTable on every call.
 */
#include "store/KeyChord.h"

#include "platform/ModifierMasks.h"
#include "store/ShortcutMirror.h"

namespace tilora {

std::optional<KeyChord> KeyChord::withModifiers(std::string_view keyName, std::uint32_t classicMask,
                                                const KeyTable& keys) {
  // A mask with any bit outside the four classic modifiers yields no chord.
  if ((classicMask & ~kClassicModifierBits) != 0) return std::nullopt;
  auto keyCode = keys.keyCodeForName(keyName);
  if (!keyCode) return std::nullopt;
  // Reading the name back from the key code gives the table's own spelling, so chords built from
  // differently spelled names of one key compare equal.
  auto name = keys.nameForKeyCode(*keyCode);
  if (!name) return std::nullopt;
  return KeyChord{*name, classicMask, false};
}

std::optional<KeyChord> KeyChord::doubledModifier(std::uint32_t classicMask) {
  if (!isSingleClassicModifier(classicMask)) return std::nullopt;
  return KeyChord{"", classicMask, true};
}

std::optional<KeyChord> KeyChord::withEventFlags(std::string_view keyName, std::uint64_t flags,
                                                 const KeyTable& keys) {
  return withModifiers(keyName, classicMaskOfEventFlags(flags), keys);
}

std::optional<HotKeyChord> KeyChord::hotKeyChord(const KeyTable& keys) const {
  // A doubled chord needs no key lookup; its key code is 0 and the doubled flag carries the
  // meaning.
  if (doubledModifiers) return HotKeyChord{0, modifiers, true};
  auto keyCode = keys.keyCodeForName(key);
  if (!keyCode) return std::nullopt;
  return HotKeyChord{*keyCode, modifiers, false};
}

std::optional<KeyChord> chordFromShortcut(const ShortcutMirror& shortcut, const KeyTable& keys) {
  // The stored modifiers are taken as a classic mask without conversion.
  const auto mask = static_cast<std::uint32_t>(shortcut.modifiers);
  if (shortcut.doubledModifiers) return KeyChord::doubledModifier(mask);
  if (!shortcut.key) return std::nullopt;
  return KeyChord::withModifiers(*shortcut.key, mask, keys);
}

}  // namespace tilora
