#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "platform/HotkeyRegistrar.h"
#include "platform/KeyEvents.h"

namespace tilora {

// One modifier in both encodings: the classic mask that stored hotkeys carry
// and the flag that key events carry.
struct ModifierMask {
  std::uint32_t classic;
  std::uint64_t event;
};

// Command (Super), Option (Alt), Control and Shift. Every conversion between
// the two encodings goes through this table.
inline constexpr std::array<ModifierMask, 4> kModifierMasks = {{
    {ClassicModifiers::command, EventFlags::command},
    {ClassicModifiers::option, EventFlags::option},
    {ClassicModifiers::control, EventFlags::control},
    {ClassicModifiers::shift, EventFlags::shift},
}};

// Every modifier bit of the classic mask.
inline constexpr std::uint32_t kClassicModifierBits =
    ClassicModifiers::command | ClassicModifiers::option | ClassicModifiers::control |
    ClassicModifiers::shift;

// Every modifier bit of the event flags; the flags' other bits (Caps Lock,
// keypad, device bits) are not modifiers of a chord.
inline constexpr std::uint64_t kEventModifierBits =
    EventFlags::command | EventFlags::option | EventFlags::control | EventFlags::shift;

// The classic mask of the modifiers held in `flags`; other flag bits are dropped.
constexpr std::uint32_t classicMaskOfEventFlags(std::uint64_t flags) {
  std::uint32_t mask = 0;
  for (const auto& modifier : kModifierMasks) {
    if ((flags & modifier.event) != 0) mask |= modifier.classic;
  }
  return mask;
}

// The event flags of the modifiers in the classic `mask`; other mask bits are dropped.
constexpr std::uint64_t eventFlagsOfClassicMask(std::uint32_t mask) {
  std::uint64_t flags = 0;
  for (const auto& modifier : kModifierMasks) {
    if ((mask & modifier.classic) != 0) flags |= modifier.event;
  }
  return flags;
}

// Whether the classic `mask` names exactly one modifier and nothing else.
constexpr bool isSingleClassicModifier(std::uint32_t mask) {
  return (mask & ~kClassicModifierBits) == 0 && std::has_single_bit(mask);
}

}  // namespace tilora
