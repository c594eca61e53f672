#pragma once

#include <optional>
#include <string>
#include <vector>

#include "keyboard/GuideKeyCode.h"
#include "keyboard/tap/KeyTapLogic.h"
#include "platform/HotkeyRegistrar.h"

namespace tilora {

// What the user is told when another program (most often the window manager)
// holds working-group chords: which chords, in plain words, and how to choose
// others. Each chord is told once; the words for the chords taken now stay for
// the working-group settings to show. Main thread.
class TakenChordsNotice {
 public:
  static constexpr const char* kTitle = "Some working-group keys are taken";

  // The chords refused now, under the modifiers in use.
  void update(const std::vector<HotKeyChord>& refused, WorkingGroupMasks masks);
  // The words for the chords taken now; empty when none is.
  const std::string& text() const { return text_; }
  // Whether the chord of `key` under the modifiers in use is taken now.
  bool isTaken(GuideKeyCode key) const;
  // The words, when a chord taken now has not been told yet; from then on it
  // counts as told. None otherwise.
  std::optional<std::string> untold();

 private:
  std::string text_;
  // The chords taken now, by name and by key.
  std::vector<std::string> taken_;
  std::vector<GuideKeyCode> takenKeys_;
  std::vector<std::string> told_;
};

}  // namespace tilora
