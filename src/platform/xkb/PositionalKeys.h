#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tilora {

// A key the program names by where it sits, not by what it types: its own key
// code and XKB's name of the physical key.
struct PositionalKey {
  std::uint16_t keyCode;
  std::string_view xkbName;
};

// The keys of layout mode and of the working group: the arrows, Esc, Tab, the
// key above Tab, Enter, Space and the digit row. The program's key codes of
// these keys are positions (as the classic virtual key codes are), so a
// keyboard layout never moves them: the 7 key is the 7 key on an AZERTY
// keyboard too, where it types "è", and the key above Tab stays there when it
// types "²" or "^".
inline constexpr auto kPositionalKeys = std::to_array<PositionalKey>({
    {123, "LEFT"}, {124, "RGHT"}, {126, "UP"},  {125, "DOWN"}, {53, "ESC"},
    {48, "TAB"},   {50, "TLDE"},  {36, "RTRN"}, {49, "SPCE"},  {18, "AE01"},
    {19, "AE02"},  {20, "AE03"},  {21, "AE04"}, {23, "AE05"},  {22, "AE06"},
    {26, "AE07"},  {28, "AE08"},  {25, "AE09"}, {29, "AE10"},
});

// The physical key behind a positional key code; none for other key codes.
constexpr std::optional<std::string_view> positionalKeyName(std::uint16_t keyCode) {
  for (const auto& key : kPositionalKeys) {
    if (key.keyCode == keyCode) return key.xkbName;
  }
  return std::nullopt;
}

// The key code of a physical key; none for other keys.
constexpr std::optional<std::uint16_t> positionalKeyCode(std::string_view xkbName) {
  for (const auto& key : kPositionalKeys) {
    if (key.xkbName == xkbName) return key.keyCode;
  }
  return std::nullopt;
}

}  // namespace tilora
