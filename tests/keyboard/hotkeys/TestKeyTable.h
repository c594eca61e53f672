/*
 * Implements KeyTable over a fixed list of four key codes and names. Both lookups scan that list
 * linearly, and names() returns the names in list order. "L" is the only alternate spelling, and
 * it is checked before the scan.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/KeyTable.h"

namespace tilora::testing {

// A handful of keys under fixed names. "L" is accepted as another spelling
// of "l", as a real table accepts a letter's capital.
class TestKeyTable : public KeyTable {
 public:
  static constexpr std::uint16_t kA = 0;
  static constexpr std::uint16_t kL = 37;
  static constexpr std::uint16_t kReturn = 36;
  static constexpr std::uint16_t kF5 = 96;

  std::optional<std::uint16_t> keyCodeForName(std::string_view name) const override {
    // "L" is not in keys_, so it is matched here. Its code then maps back through nameForKeyCode
    // to "l", which is how chords end up with the lower-case name.
    if (name == "L") return kL;
    auto found = std::find_if(keys_.begin(), keys_.end(),
                              [name](const auto& key) { return key.second == name; });
    if (found == keys_.end()) return std::nullopt;
    return found->first;
  }

  std::optional<std::string> nameForKeyCode(std::uint16_t keyCode) const override {
    auto found = std::find_if(keys_.begin(), keys_.end(),
                              [keyCode](const auto& key) { return key.first == keyCode; });
    if (found == keys_.end()) return std::nullopt;
    return found->second;
  }

  std::vector<std::string> names() const override {
    std::vector<std::string> names;
    for (const auto& key : keys_) names.push_back(key.second);
    return names;
  }

 private:
  // Each code has exactly one name, and this order sets the order names() returns.
  std::vector<std::pair<std::uint16_t, std::string>> keys_ = {
      {kA, "a"}, {kL, "l"}, {kReturn, "Return"}, {kF5, "F5"}};
};

}  // namespace tilora::testing
