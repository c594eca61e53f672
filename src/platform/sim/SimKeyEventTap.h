#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/KeyEvents.h"

namespace tilora {

// The keyboard of the simulated desktop and the taps on it. Every started tap
// sees each injected event, in the order the taps were started, until one
// swallows it; an event all of them pass reaches the front-most application and
// is recorded as delivered. The grabs a watching tap would need are recorded
// only: the taps' verdicts alone decide what is delivered. Chords another
// program holds are refused as the program asks for them. Safe to use from
// any thread.
class SimKeyEventTap : public KeyEventTap {
 public:
  // Fails, creating nothing, while the tap is unavailable.
  bool start(Callback callback) override;
  std::uint64_t currentModifierFlags() const override { return modifierFlags_.load(); }
  void setKeyboardCaptured(bool captured) override { captured_.store(captured); }
  void setPassiveChords(std::vector<HotKeyChord> chords) override;
  void onChordsRefused(RefusedHandler handler) override;

  // Another program holds these chords: of the passive chords asked for from
  // now on, these are refused. Main thread.
  void setHeldElsewhere(std::vector<HotKeyChord> chords);
  // Whether a tap can be created (for example, trust granted).
  void setAvailable(bool available) { available_.store(available); }
  void setModifierFlags(std::uint64_t flags) { modifierFlags_.store(flags); }
  // A key pressed or a modifier changed: the held modifiers become the event's
  // flags, then the taps run on the calling thread. Swallow when a tap swallowed.
  TapVerdict inject(const KeyEvent& event);

  // Calls of start, failed ones included.
  int startCount() const { return startCount_.load(); }
  int runningTaps() const;
  // The events that reached the front-most application, in order.
  std::vector<KeyEvent> delivered() const;
  // What the program last asked to hold back.
  bool isKeyboardCaptured() const { return captured_.load(); }
  std::vector<HotKeyChord> passiveChords() const;

 private:
  std::atomic<bool> available_{true};
  std::atomic<std::uint64_t> modifierFlags_{0};
  std::atomic<int> startCount_{0};
  std::atomic<bool> captured_{false};
  mutable std::mutex mutex_;
  std::vector<Callback> taps_;
  std::vector<KeyEvent> delivered_;
  std::vector<HotKeyChord> passiveChords_;
  std::vector<HotKeyChord> heldElsewhere_;
  RefusedHandler refused_;
};

}  // namespace tilora
