/*
 * Follows the held modifiers through a four-phase cycle of press, release, press, release of one
 * modifier. modifiersChanged sorts each change into a press, a release or a break and passes it to
 * pressed or released. Those share phase_, modifier_ and releaseTime_.
 */
#include "platform/DoubleTapDetector.h"

#include <bit>

#include "platform/ModifierMasks.h"

namespace tilora {

std::optional<std::uint64_t> DoubleTapDetector::modifiersChanged(std::uint64_t flags, double time) {
  const std::uint64_t previous = held_;
  held_ = flags & kEventModifierBits;
  if (held_ == previous) return std::nullopt;
  // Only a change from nothing held to exactly one modifier is a press. Adding a second modifier
  // falls through to the reset below.
  if (previous == 0 && std::has_single_bit(held_)) {
    pressed(held_, time);
    return std::nullopt;
  }
  if (held_ == 0 && previous == modifier_) return released(previous, time);
  phase_ = Phase::idle;
  return std::nullopt;
}

void DoubleTapDetector::pressed(std::uint64_t modifier, double time) {
  // For example, released at 1.1 s and pressed at 1.3 s gives 0.2 ≤ 0.3, so the phase becomes
  // secondPress. A late press starts over at firstPress.
  const bool inTime = time - releaseTime_ <= kDoubleTapInterval;
  if (phase_ == Phase::firstRelease && modifier == modifier_ && inTime) {
    phase_ = Phase::secondPress;
    return;
  }
  phase_ = Phase::firstPress;
  modifier_ = modifier;
}

std::optional<std::uint64_t> DoubleTapDetector::released(std::uint64_t modifier, double time) {
  switch (phase_) {
    case Phase::firstPress:
      phase_ = Phase::firstRelease;
      releaseTime_ = time;
      return std::nullopt;
    case Phase::secondPress:
      phase_ = Phase::idle;
      return modifier;
    // A release in idle or firstRelease only clears the phase.
    default:
      phase_ = Phase::idle;
      return std::nullopt;
  }
}

}  // namespace tilora
