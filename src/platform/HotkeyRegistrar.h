#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tilora {

// Classic modifier masks, as stored hotkeys carry them.
namespace ClassicModifiers {
constexpr std::uint32_t command = 0x0100;  // Super
constexpr std::uint32_t shift = 0x0200;
constexpr std::uint32_t option = 0x0800;  // Alt
constexpr std::uint32_t control = 0x1000;
}  // namespace ClassicModifiers

// A key combination the registrar can watch for. For a doubled chord (two
// taps of one modifier) `modifiers` names that modifier and `keyCode` is unused.
struct HotKeyChord {
  std::uint16_t keyCode = 0;
  std::uint32_t modifiers = 0;
  bool doubledModifiers = false;

  bool operator==(const HotKeyChord&) const = default;
};

// System-wide hotkeys.
class HotkeyRegistrar {
 public:
  // Runs on the main thread with the identifier the hotkey was registered under.
  using Handler = std::function<void(const std::string& identifier)>;

  virtual ~HotkeyRegistrar() = default;

  virtual bool registerHotKey(const std::string& identifier, const HotKeyChord& chord,
                              Handler handler) = 0;
  virtual void unregisterAll() = 0;
};

}  // namespace tilora
