#include "keyboard/tap/RefusedChords.h"

#include "keyboard/GuideKeyCode.h"
#include "platform/ModifierMasks.h"

namespace tilora {

namespace {

// Shift is the lowest modifier flag; the four sit side by side above it.
constexpr int kFirstModifierBit = 17;
static_assert(kEventModifierBits >> kFirstModifierBit == 0xF);

}  // namespace

void RefusedChords::set(const std::vector<HotKeyChord>& chords) {
  std::array<std::uint16_t, kKeys> combinations{};
  for (const auto& chord : chords) {
    auto slot = slotOf(chord.keyCode);
    if (slot && !chord.doubledModifiers) {
      combinations[*slot] |= bitOf(eventFlagsOfClassicMask(chord.modifiers));
    }
  }
  for (std::size_t i = 0; i < kKeys; ++i) combinations_[i].store(combinations[i]);
}

bool RefusedChords::contains(std::uint16_t keyCode, std::uint64_t flags) const {
  const auto slot = slotOf(keyCode);
  return slot && (combinations_[*slot].load() & bitOf(flags)) != 0;
}

// Tab, the grave accent, then the digits in group order.
std::optional<std::size_t> RefusedChords::slotOf(std::uint16_t keyCode) {
  const auto key = guideKeyCode(keyCode);
  if (!key) return std::nullopt;
  if (*key == GuideKeyCode::tab) return 0;
  if (*key == GuideKeyCode::grave) return 1;
  if (auto group = groupIndexOfDigit(*key)) return static_cast<std::size_t>(*group) + 2;
  return std::nullopt;
}

std::uint16_t RefusedChords::bitOf(std::uint64_t flags) {
  return static_cast<std::uint16_t>(1u << ((flags & kEventModifierBits) >> kFirstModifierBit));
}

}  // namespace tilora
