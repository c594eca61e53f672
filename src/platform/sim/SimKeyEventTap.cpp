/*
 * Runs the simulated keyboard's event taps and records what they let through. `inject` sets the
 * held modifiers, runs the taps in start order, and records the event if none swallowed it.
 * Passive chords are checked against the chords held elsewhere and the refused ones are reported.
 */
#include "platform/sim/SimKeyEventTap.h"

#include <algorithm>
#include <utility>

namespace tilora {

bool SimKeyEventTap::start(Callback callback) {
  // Counted before the availability check so failed attempts show up too.
  ++startCount_;
  if (!available_.load()) return false;
  std::lock_guard lock(mutex_);
  taps_.push_back(std::move(callback));
  return true;
}

TapVerdict SimKeyEventTap::inject(const KeyEvent& event) {
  // Stored before the taps run, so a tap reading `currentModifierFlags` sees this event's
  // modifiers.
  modifierFlags_.store(event.flags);
  std::vector<Callback> taps;
  {
    std::lock_guard lock(mutex_);
    // The taps run on a copy and outside the lock, so a tap may call `start` or `runningTaps`
    // without deadlocking on the non-recursive mutex.
    taps = taps_;
  }
  for (const auto& tap : taps) {
    // The first swallow stops the later taps, and the event is not recorded as delivered.
    if (tap(event) == TapVerdict::swallow) return TapVerdict::swallow;
  }
  std::lock_guard lock(mutex_);
  delivered_.push_back(event);
  return TapVerdict::pass;
}

int SimKeyEventTap::runningTaps() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(taps_.size());
}

std::vector<KeyEvent> SimKeyEventTap::delivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

void SimKeyEventTap::setPassiveChords(std::vector<HotKeyChord> chords) {
  std::vector<HotKeyChord> refused;
  for (const auto& chord : chords) {
    if (std::find(heldElsewhere_.begin(), heldElsewhere_.end(), chord) != heldElsewhere_.end()) {
      refused.push_back(chord);
    }
  }
  {
    std::lock_guard lock(mutex_);
    // All requested chords are kept, the refused ones included.
    passiveChords_ = std::move(chords);
  }
  // The handler is called on every call once set, even with an empty refused list.
  if (refused_) refused_(refused);
}

void SimKeyEventTap::onChordsRefused(RefusedHandler handler) {
  refused_ = std::move(handler);
}

void SimKeyEventTap::setHeldElsewhere(std::vector<HotKeyChord> chords) {
  heldElsewhere_ = std::move(chords);
}

std::vector<HotKeyChord> SimKeyEventTap::passiveChords() const {
  std::lock_guard lock(mutex_);
  return passiveChords_;
}

}  // namespace tilora
