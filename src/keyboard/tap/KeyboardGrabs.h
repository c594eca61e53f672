#pragma once

#include <optional>
#include <vector>

#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "keyboard/tap/KeyTapLogic.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyEvents.h"

namespace tilora {

// What the key tap holds back from the focused application when it cannot
// drop events itself: the working-group chords while the working group is
// enabled, and the whole keyboard while the layout guide, the working-group
// panel or the started tutorial is up. Tells the tap only what changed.
// Main thread.
class KeyboardGrabs {
 public:
  KeyboardGrabs(KeyEventTap& keyboard, const WorkingGroupPanelLink& panel,
                const TutorialLink& tutorial)
      : keyboard_(keyboard), panel_(panel), tutorial_(tutorial) {}

  // The working-group modifiers or the working-group switch changed.
  void updateChords(WorkingGroupMasks masks, bool workingGroupEnabled);
  // The guide, the panel or the tutorial may have appeared or gone.
  void updateCapture(bool guideIsShow);

  bool isCaptured() const { return captured_; }

 private:
  KeyEventTap& keyboard_;
  const WorkingGroupPanelLink& panel_;
  const TutorialLink& tutorial_;
  bool captured_ = false;
  std::optional<std::vector<HotKeyChord>> chords_;
};

}  // namespace tilora
