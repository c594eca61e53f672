#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/HotkeyRegistrar.h"

namespace tilora {

// The working-group chords (Tab, the grave accent and the digit keys, each
// with some modifiers) that the keyboard cannot hold back because another
// program holds them. Written on the main thread, read on the tap's thread
// without locks: one atomic word per key, a bit for each combination of
// modifiers.
class RefusedChords {
 public:
  // Replaces the set; chords of other keys are not working-group chords and
  // are left out.
  void set(const std::vector<HotKeyChord>& chords);
  // Any thread: whether the key with exactly the modifiers of `flags` is one.
  bool contains(std::uint16_t keyCode, std::uint64_t flags) const;

 private:
  static constexpr std::size_t kKeys = 12;

  static std::optional<std::size_t> slotOf(std::uint16_t keyCode);
  static std::uint16_t bitOf(std::uint64_t flags);

  std::array<std::atomic<std::uint16_t>, kKeys> combinations_{};
};

}  // namespace tilora
