#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tilora {

// The keys of layout mode and of the working-group keys, by the program's own
// key codes.
enum class GuideKeyCode : std::uint16_t {
  left = 123,
  right = 124,
  up = 126,
  down = 125,
  esc = 53,
  tab = 48,
  grave = 50,
  enter = 36,
  space = 49,
  num1 = 18,
  num2 = 19,
  num3 = 20,
  num4 = 21,
  num5 = 23,
  num6 = 22,
  num7 = 26,
  num8 = 28,
  num9 = 25,
  num0 = 29,
};

// The digit keys in group order: the 1 key is group 0, the 0 key is group 9.
inline constexpr std::array<GuideKeyCode, 10> kGroupDigitKeys = {
    GuideKeyCode::num1, GuideKeyCode::num2, GuideKeyCode::num3, GuideKeyCode::num4,
    GuideKeyCode::num5, GuideKeyCode::num6, GuideKeyCode::num7, GuideKeyCode::num8,
    GuideKeyCode::num9, GuideKeyCode::num0};

// The key behind a key code; none for any other key. Allocation-free.
constexpr std::optional<GuideKeyCode> guideKeyCode(std::uint16_t keyCode) {
  switch (keyCode) {
    case 123:
    case 124:
    case 126:
    case 125:
    case 53:
    case 48:
    case 50:
    case 36:
    case 49:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 22:
    case 26:
    case 28:
    case 25:
    case 29:
      return static_cast<GuideKeyCode>(keyCode);
    default:
      return std::nullopt;
  }
}

// The group a digit key stands for; none for other keys.
constexpr std::optional<int> groupIndexOfDigit(GuideKeyCode key) {
  for (std::size_t i = 0; i < kGroupDigitKeys.size(); ++i) {
    if (kGroupDigitKeys[i] == key) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace tilora
