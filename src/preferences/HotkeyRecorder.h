#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DoubleTapDetector.h"
#include "platform/KeyTable.h"
#include "store/KeyChord.h"

namespace tilora {

// What one key did to a recording under way.
struct RecorderStep {
  enum class Kind : std::uint8_t {
    // Nothing yet: a modifier went down or up, and no double tap is complete.
    none,
    // A chord was typed; recording is over.
    recorded,
    // Backspace alone: the recorder is emptied; recording is over.
    cleared,
    // Esc alone: the chord shown before stays; recording is over.
    cancelled,
    // The key makes no chord; recording goes on and `reason` says why.
    refused,
  };

  Kind kind = Kind::none;
  std::optional<KeyChord> chord;
  std::string reason;

  bool operator==(const RecorderStep&) const = default;
};

// Turns what the user types into a recorder into a chord. A key is read from
// its keysym through the key table, with the modifiers held (event flags):
// Ctrl, Alt, Shift and Super become Control, Option, Shift and Command. Two
// taps of one modifier record a doubled-modifier chord. A key without a
// modifier is refused, except a function key: a bare letter would be taken
// from every application. Main thread.
class HotkeyRecorder {
 public:
  static constexpr std::string_view kNeedsModifier = "Add Ctrl, Alt, Shift or Super";
  static constexpr std::string_view kUnknownKey = "This key cannot be a shortcut";

  explicit HotkeyRecorder(const KeyTable& keys) : keys_(keys) {}

  // A key other than a modifier went down with `flags` held.
  RecorderStep keyDown(std::uint32_t keysym, std::uint64_t flags);
  // The modifiers held changed to `flags`, at `time` seconds on a steady clock.
  RecorderStep modifiersChanged(std::uint64_t flags, double time);
  // Recording starts again: a tap begun before does not count.
  void restart() { doubleTaps_ = DoubleTapDetector{}; }

  // Whether `keyName` names F1 to F35.
  static bool isFunctionKey(std::string_view keyName);

 private:
  static RecorderStep refused(std::string_view reason);

  const KeyTable& keys_;
  DoubleTapDetector doubleTaps_;
};

}  // namespace tilora
