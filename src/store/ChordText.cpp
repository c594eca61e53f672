/*
 * Turns key chords into display text. modifierText walks a fixed table, so the output is always in
 * Ctrl, Alt, Shift, Super order whatever the mask's bit order. keyText tries the name table first,
 * then single characters, then the keypad prefix, and otherwise returns the name unchanged.
 */
#include "store/ChordText.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/HotkeyRegistrar.h"

namespace tilora {

namespace {

struct ModifierName {
  std::uint32_t mask;
  std::string_view name;
};

constexpr std::array<ModifierName, 4> kModifierNames = {{
    {ClassicModifiers::control, "Ctrl"},
    {ClassicModifiers::option, "Alt"},
    {ClassicModifiers::shift, "Shift"},
    {ClassicModifiers::command, "Super"},
}};

struct KeyName {
  std::string_view keysymName;
  std::string_view text;
};

// Keys whose keysym name is not what their keycap shows.
constexpr auto kKeyNames = std::to_array<KeyName>({
    {"grave", "`"},
    {"minus", "-"},
    {"equal", "="},
    {"bracketleft", "["},
    {"bracketright", "]"},
    {"backslash", "\\"},
    {"semicolon", ";"},
    {"apostrophe", "'"},
    {"comma", ","},
    {"period", "."},
    {"slash", "/"},
    {"Return", "Enter"},
    {"space", "Space"},
    {"BackSpace", "Backspace"},
    {"Escape", "Esc"},
    {"Prior", "Page Up"},
    {"Next", "Page Down"},
    {"KP_Decimal", "Keypad ."},
    {"KP_Multiply", "Keypad *"},
    {"KP_Add", "Keypad +"},
    {"KP_Divide", "Keypad /"},
    {"KP_Subtract", "Keypad -"},
    {"KP_Equal", "Keypad ="},
    {"KP_Enter", "Keypad Enter"},
});

constexpr std::string_view kKeypadPrefix = "KP_";

}  // namespace

std::string modifierText(std::uint32_t classicMask) {
  std::string text;
  for (const auto& modifier : kModifierNames) {
    if ((classicMask & modifier.mask) != 0) {
      text += modifier.name;
      text += "+";
    }
  }
  return text;
}

std::string keyText(std::string_view keyName) {
  auto found = std::ranges::find(kKeyNames, keyName, &KeyName::keysymName);
  if (found != kKeyNames.end()) return std::string(found->text);
  // A single character is upper-cased: "l" gives "L"; digits and punctuation pass through
  // unchanged.
  if (keyName.size() == 1) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(keyName[0]))));
  }
  // Reached only for keypad names not in the table: "KP_5" gives "Keypad 5", while "KP_Add" was
  // already mapped to "Keypad +".
  if (keyName.starts_with(kKeypadPrefix)) {
    return "Keypad " + std::string(keyName.substr(kKeypadPrefix.size()));
  }
  return std::string(keyName);
}

std::string chordText(const KeyChord& chord) {
  std::string modifiers = modifierText(chord.modifiers);
  if (!chord.doubledModifiers && !chord.key.empty()) return modifiers + keyText(chord.key);
  // Drops the trailing "+": control with no key gives "Ctrl", and control doubled gives "Double
  // Ctrl" with any key ignored. No modifiers and no key give an empty string.
  if (!modifiers.empty()) modifiers.pop_back();
  return chord.doubledModifiers ? "Double " + modifiers : modifiers;
}

}  // namespace tilora
