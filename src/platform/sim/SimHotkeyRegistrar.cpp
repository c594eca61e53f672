/*
 * Keeps the hotkey registrations of the simulated desktop and fires their handlers when a chord is
 * pressed. Registration is refused for any chord matching a scripted refusal. Presses are answered
 * by posting each matching handler to the scheduler.
 */
#include "platform/sim/SimHotkeyRegistrar.h"

#include <algorithm>
#include <utility>

namespace tilora {

namespace {

// Chords match when both carry the same modifiers and doubled flag; the key code counts only for
// plain chords. For example, two doubled-modifier chords with equal modifiers but key codes 5 and
// 9 still match.
bool matches(const HotKeyChord& a, const HotKeyChord& b) {
  if (a.doubledModifiers != b.doubledModifiers || a.modifiers != b.modifiers) return false;
  return a.doubledModifiers || a.keyCode == b.keyCode;
}

}  // namespace

bool SimHotkeyRegistrar::registerHotKey(const std::string& identifier, const HotKeyChord& chord,
                                        Handler handler) {
  // The refusal check uses the same matching as presses, so a doubled-modifier refusal blocks
  // every key code.
  const bool refused = std::any_of(refused_.begin(), refused_.end(),
                                   [&](const HotKeyChord& r) { return matches(r, chord); });
  if (refused) return false;
  hotkeys_.push_back({{identifier, chord}, std::move(handler)});
  return true;
}

int SimHotkeyRegistrar::press(const HotKeyChord& chord) {
  int matched = 0;
  for (const auto& hotkey : hotkeys_) {
    if (!matches(hotkey.registration.chord, chord)) continue;
    // The handler and identifier are copied into the task, so calling `unregisterAll` before the
    // turn runs does not cancel an already pressed chord.
    scheduler_.post([handler = hotkey.handler, identifier = hotkey.registration.identifier] {
      handler(identifier);
    });
    ++matched;
  }
  return matched;
}

std::vector<SimHotkeyRegistrar::Registration> SimHotkeyRegistrar::registrations() const {
  std::vector<Registration> registrations;
  for (const auto& hotkey : hotkeys_) registrations.push_back(hotkey.registration);
  return registrations;
}

}  // namespace tilora
