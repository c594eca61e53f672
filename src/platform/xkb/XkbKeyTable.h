#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyTable.h"

namespace tilora {

// The chord keys named by their keysym names ("a", "F5", "Return",
// "bracketleft"). A name is read back as libxkbcommon reads keysym names, so
// aliases of a keysym ("Page_Up" for "Prior") and the capital of a letter name
// the same key. Needs no display.
class XkbKeyTable : public KeyTable {
 public:
  XkbKeyTable();

  std::optional<std::uint16_t> keyCodeForName(std::string_view name) const override;
  std::optional<std::string> nameForKeyCode(std::uint16_t keyCode) const override;
  // In the order of the key list: letters, digits, punctuation, editing keys,
  // navigation, function keys, keypad.
  std::vector<std::string> names() const override;

  // The keysym of a key, so that a display's key code can be found for it.
  std::optional<std::uint32_t> keysymForKeyCode(std::uint16_t keyCode) const;
  // The capital of a letter stands for its key.
  std::optional<std::uint16_t> keyCodeForKeysym(std::uint32_t keysym) const override;

 private:
  struct Entry {
    std::uint16_t keyCode;
    std::uint32_t keysym;
    std::string name;
  };

  const Entry* entryForKeyCode(std::uint16_t keyCode) const;

  std::vector<Entry> entries_;
};

}  // namespace tilora
