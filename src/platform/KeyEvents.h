#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/HotkeyRegistrar.h"

namespace tilora {

// Event modifier flags, as key events carry them.
namespace EventFlags {
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;    // Alt
constexpr std::uint64_t command = 0x100000;  // Super
}  // namespace EventFlags

enum class KeyEventType : std::uint8_t { keyDown = 10, flagsChanged = 12, other = 0 };

// `keyCode` is one of the program's own key codes (see KeyTable).
struct KeyEvent {
  KeyEventType type = KeyEventType::other;
  std::uint16_t keyCode = 0;
  std::uint64_t flags = 0;

  bool operator==(const KeyEvent&) const = default;
};

enum class TapVerdict : std::uint8_t { pass, swallow };

// A system-wide tap on key-down and modifier-change events that may drop
// (swallow) or pass each one.
class KeyEventTap {
 public:
  // Runs on the tap's own thread and must not block.
  using Callback = std::function<TapVerdict(const KeyEvent&)>;

  virtual ~KeyEventTap() = default;

  // Creates the tap and runs it on a thread of its own for the life of the
  // process. False when it cannot be created (for example without trust).
  virtual bool start(Callback callback) = 0;
  // The modifier flags held right now.
  virtual std::uint64_t currentModifierFlags() const = 0;

  // A tap that cannot drop events by itself (one that only watches the
  // keyboard) holds keys back from the focused application with grabs. A tap
  // that drops events itself needs neither, and by default ignores both.
  // Main thread.
  //
  // While captured, every key comes to the tap and none reaches the focused
  // application.
  virtual void setKeyboardCaptured(bool /*captured*/) {}
  // These chords never reach the focused application, whatever the tap decides;
  // replaces the chords set before.
  virtual void setPassiveChords(std::vector<HotKeyChord> /*chords*/) {}

  // Runs with the passive chords the tap cannot hold back, because another
  // program (most often the window manager) holds them or no key gives them:
  // each time the chords are grabbed, which is when they are set while the
  // tap runs, when it starts and when the keyboard map changes. Those chords
  // reach the program that holds them.
  using RefusedHandler = std::function<void(const std::vector<HotKeyChord>& refused)>;
  virtual void onChordsRefused(RefusedHandler /*handler*/) {}
};

}  // namespace tilora
