/*
 * Registers enabled bindings with the system registrar under their URI text and remembers which
 * chords were refused. Each pass starts from nothing, and while suspended a pass registers
 * nothing.
 */
#include "keyboard/hotkeys/HotkeyRegistration.h"

#include <algorithm>
#include <utility>

namespace tilora {

HotkeyRegistration::HotkeyRegistration(HotkeyRegistrar& registrar, const KeyTable& keys,
                                       FireHandler onFire)
    : registrar_(registrar), keys_(keys), onFire_(std::move(onFire)) {}

void HotkeyRegistration::registerAll(const std::vector<ShortcutMirror>& shortcuts) {
  // Clearing first also empties refused_, so it reflects only the latest pass, even when
  // suspended.
  unregisterAll();
  if (suspended_) return;
  for (const auto& shortcut : shortcuts) {
    if (shortcut.enabled) registerShortcut(shortcut);
  }
}

void HotkeyRegistration::unregisterAll() {
  registrar_.unregisterAll();
  refused_.clear();
}

void HotkeyRegistration::setSuspended(bool suspended) {
  suspended_ = suspended;
  // Resuming registers nothing; the caller must run registerAll again.
  if (suspended_) unregisterAll();
}

bool HotkeyRegistration::wasRefused(const KeyChord& chord) const {
  auto hotKey = chord.hotKeyChord(keys_);
  return hotKey && std::ranges::find(refused_, *hotKey) != refused_.end();
}

void HotkeyRegistration::registerShortcut(const ShortcutMirror& shortcut) {
  auto chord = chordFromShortcut(shortcut, keys_);
  // A binding whose chord or hot-key form cannot be rebuilt is skipped and not counted as refused.
  if (!chord) return;
  auto hotKey = chord->hotKeyChord(keys_);
  if (!hotKey) return;
  // The registrar keeps its own copy of the handler, so a registration never
  // reaches back into this object.
  if (!registrar_.registerHotKey(shortcut.id.uri(), *hotKey, onFire_)) refused_.push_back(*hotKey);
}

}  // namespace tilora
