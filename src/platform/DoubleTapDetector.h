#pragma once

#include <cstdint>
#include <optional>

namespace tilora {

// Watches the modifier keys for a double tap of one modifier: press and
// release, press and release again, with no other key or modifier in between
// and the second press at most `kDoubleTapInterval` after the first release.
// Fed by one thread, in event order; times in seconds on any steady clock.
class DoubleTapDetector {
 public:
  static constexpr double kDoubleTapInterval = 0.3;

  // The modifiers held changed to `flags` (event flags; bits other than
  // Command, Option, Control and Shift are ignored). Returns the flag of the
  // modifier when this change completes a double tap of it.
  std::optional<std::uint64_t> modifiersChanged(std::uint64_t flags, double time);
  // A key other than a modifier went down: whatever was under way is broken.
  void keyDown() { phase_ = Phase::idle; }

 private:
  enum class Phase : std::uint8_t { idle, firstPress, firstRelease, secondPress };

  void pressed(std::uint64_t modifier, double time);
  std::optional<std::uint64_t> released(std::uint64_t modifier, double time);

  Phase phase_ = Phase::idle;
  std::uint64_t held_ = 0;
  std::uint64_t modifier_ = 0;
  double releaseTime_ = 0;
};

}  // namespace tilora
