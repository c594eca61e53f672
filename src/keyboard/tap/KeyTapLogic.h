#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "keyboard/tap/RefusedChords.h"
#include "platform/KeyEvents.h"
#include "platform/ModifierMasks.h"

namespace tilora {

// The two working-group modifiers, as event flags: the one that opens the
// panel with Tab or the grave accent, and the one that opens a group with its
// digit key.
struct WorkingGroupMasks {
  std::uint64_t workingGroup = EventFlags::option;
  std::uint64_t groupIndex = EventFlags::command;

  // Option (Alt) opens the panel, or Command (Super) when the working group
  // takes over the system's Command-Tab; the digit keys have a modifier of
  // their own, `digitModifier` (a classic mask).
  static constexpr WorkingGroupMasks of(bool useCommandTab, std::uint32_t digitModifier) {
    return {useCommandTab ? EventFlags::command : EventFlags::option,
            eventFlagsOfClassicMask(digitModifier)};
  }

  bool operator==(const WorkingGroupMasks&) const = default;
};

// Which working-group modifiers were held when a key went down.
struct WorkingGroupKeysDown {
  bool workingGroup = false;
  bool groupIndex = false;

  bool any() const { return workingGroup || groupIndex; }
  bool operator==(const WorkingGroupKeysDown&) const = default;
};

// Work the main thread does for one event, as a set of bits.
namespace KeyTapWork {
constexpr std::uint8_t none = 0;
// The working-group modifiers were released: close the panel, raise its choice.
constexpr std::uint8_t releaseWorkingGroup = 1 << 0;
// The tutorial takes the key.
constexpr std::uint8_t tutorialKey = 1 << 1;
// The working-group key handler takes the key.
constexpr std::uint8_t workingGroupKey = 1 << 2;
// Layout mode takes the key.
constexpr std::uint8_t guideKey = 1 << 3;
}  // namespace KeyTapWork

// What the tap does with one event: its verdict, the work to queue on the main
// thread, and the working-group modifiers the event found held.
struct KeyTapDecision {
  TapVerdict verdict = TapVerdict::pass;
  std::uint8_t work = KeyTapWork::none;
  WorkingGroupKeysDown keysDown;

  bool has(std::uint8_t bit) const { return (work & bit) != 0; }
  bool operator==(const KeyTapDecision&) const = default;
};

// Decides, on the tap's thread and at once, whether a key event is swallowed or
// passed, from values it reads without waiting for the main thread: the held
// working-group modifiers (written only here), the masks, whether the working
// group is enabled and whether the guide is shown (written on the main thread),
// the panel's and the tutorial's flags, and the working-group chords the
// keyboard cannot hold back (another program holds them): those are left to
// that program while the panel is hidden. Never allocates.
class KeyTapLogic {
 public:
  KeyTapLogic(const WorkingGroupPanelLink& panel, const TutorialLink& tutorial,
              WorkingGroupMasks masks, bool workingGroupEnabled);
  KeyTapLogic(const KeyTapLogic&) = delete;
  KeyTapLogic& operator=(const KeyTapLogic&) = delete;

  // Tap thread.
  KeyTapDecision decide(const KeyEvent& event);

  // Main thread; the tap uses the new values from its next event.
  void setMasks(WorkingGroupMasks masks);
  void setRefusedChords(const std::vector<HotKeyChord>& chords) { refused_.set(chords); }
  void setWorkingGroupEnabled(bool enabled) { isWorkingGroupEnabled_.store(enabled); }
  void setGuideIsShow(bool shown) { guideIsShow_.store(shown); }

  // Any thread.
  WorkingGroupMasks masks() const;
  bool guideIsShow() const { return guideIsShow_.load(); }
  WorkingGroupKeysDown keysDown() const;

 private:
  KeyTapDecision flagsChanged(const KeyEvent& event);
  KeyTapDecision keyDown(const KeyEvent& event) const;
  // Whether a working-group key is swallowed here; one that is not goes on to
  // layout mode.
  bool swallowsWorkingGroupKey(std::uint16_t keyCode, WorkingGroupKeysDown keysDown) const;
  // Whether the key is a chord another program holds, which the tap leaves alone.
  bool leftToItsHolder(const KeyEvent& event) const;

  const WorkingGroupPanelLink& panel_;
  const TutorialLink& tutorial_;
  // Both masks in one value, so that an event never sees one old and one new.
  std::atomic<std::uint64_t> masks_;
  RefusedChords refused_;
  std::atomic<bool> isWorkingGroupEnabled_;
  std::atomic<bool> guideIsShow_{false};
  std::atomic<bool> isWorkingGroupKeyDown_{false};
  std::atomic<bool> isWorkingGroupIndexKeyDown_{false};
};

}  // namespace tilora
