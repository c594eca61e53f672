#include "keyboard/hotkeys/HotkeyRegistration.h"

#include <utility>

#include "store/KeyChord.h"

namespace tilora {

HotkeyRegistration::HotkeyRegistration(HotkeyRegistrar& registrar, const KeyTable& keys,
                                       FireHandler onFire)
    : registrar_(registrar), keys_(keys), onFire_(std::move(onFire)) {}

void HotkeyRegistration::registerAll(const std::vector<ShortcutMirror>& shortcuts) {
  unregisterAll();
  for (const auto& shortcut : shortcuts) {
    if (shortcut.enabled) registerShortcut(shortcut);
  }
}

void HotkeyRegistration::unregisterAll() {
  registrar_.unregisterAll();
}

void HotkeyRegistration::registerShortcut(const ShortcutMirror& shortcut) {
  auto chord = chordFromShortcut(shortcut, keys_);
  if (!chord) return;
  auto hotKey = chord->hotKeyChord(keys_);
  if (!hotKey) return;
  // The registrar keeps its own copy of the handler, so a registration never
  // reaches back into this object.
  registrar_.registerHotKey(shortcut.id.uri(), *hotKey, onFire_);
}

}  // namespace tilora
