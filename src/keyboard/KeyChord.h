#pragma once

#include <cstdint>
#include <string>

namespace tilora {

// One recorded key combination: a key with modifiers, or a double tap of one
// modifier. Modifiers use the classic mask (Command 0x0100, Shift 0x0200,
// Option 0x0800, Control 0x1000). For a doubled-modifier chord `modifiers`
// names the tapped modifier and `key` is not used.
struct KeyChord {
  std::string key;  // the key's name in the key table
  std::uint32_t modifiers = 0;
  bool doubledModifiers = false;

  bool operator==(const KeyChord&) const = default;
};

}  // namespace tilora
