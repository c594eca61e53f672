/*
 * Turns one key or modifier event into a recorder step, reading keys through the key table and
 * modifier taps through the double-tap detector.
 */
#include "preferences/HotkeyRecorder.h"

#include <charconv>

#include "platform/ModifierMasks.h"

namespace tilora {

namespace {

constexpr int kLastFunctionKey = 35;

}  // namespace

RecorderStep HotkeyRecorder::keyDown(std::uint32_t keysym, std::uint64_t flags) {
  // The detector sees every key down first, whatever step the key then gives.
  doubleTaps_.keyDown();
  const auto keyCode = keys_.keyCodeForKeysym(keysym);
  const auto name = keyCode ? keys_.nameForKeyCode(*keyCode) : std::nullopt;
  if (!name) return refused(kUnknownKey);
  const std::uint32_t mask = classicMaskOfEventFlags(flags);
  // Escape and BackSpace act only when no modifier is held; with a modifier they are recorded as
  // chords.
  if (mask == 0) {
    if (*name == "Escape") return {.kind = RecorderStep::Kind::cancelled};
    if (*name == "BackSpace") return {.kind = RecorderStep::Kind::cleared};
    if (!isFunctionKey(*name)) return refused(kNeedsModifier);
  }
  auto chord = KeyChord::withModifiers(*name, mask, keys_);
  if (!chord) return refused(kUnknownKey);
  return {.kind = RecorderStep::Kind::recorded, .chord = std::move(chord)};
}

RecorderStep HotkeyRecorder::modifiersChanged(std::uint64_t flags, double time) {
  const auto modifier = doubleTaps_.modifiersChanged(flags, time);
  // No completed double tap gives the default step, of kind none.
  if (!modifier) return {};
  return {.kind = RecorderStep::Kind::recorded,
          .chord = KeyChord::doubledModifier(classicMaskOfEventFlags(*modifier))};
}

bool HotkeyRecorder::isFunctionKey(std::string_view keyName) {
  // "F12" parses as 12, the parse ends at the last character, and 12 is in range, so it passes.
  // "F" is too short, "F36" is out of range, and "F1a" stops parsing before its end.
  if (keyName.size() < 2 || keyName.front() != 'F') return false;
  int number = 0;
  const char* first = keyName.data() + 1;
  const char* last = keyName.data() + keyName.size();
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc{} && end == last && number >= 1 && number <= kLastFunctionKey;
}

RecorderStep HotkeyRecorder::refused(std::string_view reason) {
  return {.kind = RecorderStep::Kind::refused, .reason = std::string(reason)};
}

}  // namespace tilora
