#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilora {

// Names of keyboard keys and the program's own key codes behind them. A name
// written when a chord is stored must be accepted when it is read back.
class KeyTable {
 public:
  virtual ~KeyTable() = default;

  virtual std::optional<std::uint16_t> keyCodeForName(std::string_view name) const = 0;
  virtual std::optional<std::string> nameForKeyCode(std::uint16_t keyCode) const = 0;
  virtual std::vector<std::string> names() const = 0;
  // The key an X keysym stands for, as a recorder reads a typed key. A table
  // that is not built on keysyms knows none.
  virtual std::optional<std::uint16_t> keyCodeForKeysym(std::uint32_t /*keysym*/) const {
    return std::nullopt;
  }
};

}  // namespace tilora
