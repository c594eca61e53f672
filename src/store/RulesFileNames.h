#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/HotkeyRegistrar.h"

namespace tilora {

// The names a rules file gives the stored mode numbers and the modifiers of
// the classic mask; a name and its value are declared together.
struct RulesFileNames {
  struct Mode {
    std::int32_t number;
    std::string_view name;
  };
  struct Modifier {
    std::uint32_t mask;
    std::string_view name;
  };

  static constexpr std::array<Mode, 3> kModes{{
      {0, "fixed-position"},
      {1, "matrix-arranged"},
      {2, "auto-fullscreen"},
  }};
  // In the order people write them: Ctrl+Alt+Shift+Super.
  static constexpr std::array<Modifier, 4> kModifiers{{
      {ClassicModifiers::control, "control"},
      {ClassicModifiers::option, "alt"},
      {ClassicModifiers::shift, "shift"},
      {ClassicModifiers::command, "super"},
  }};

  static std::optional<std::string_view> modeName(std::int32_t number) {
    for (const Mode& mode : kModes) {
      if (mode.number == number) return mode.name;
    }
    return std::nullopt;
  }
  static std::optional<std::int32_t> modeNumber(std::string_view name) {
    for (const Mode& mode : kModes) {
      if (mode.name == name) return mode.number;
    }
    return std::nullopt;
  }
  static std::optional<std::uint32_t> modifierMask(std::string_view name) {
    for (const Modifier& modifier : kModifiers) {
      if (modifier.name == name) return modifier.mask;
    }
    return std::nullopt;
  }
};

}  // namespace tilora
