#pragma once

#include <cstdint>
#include <vector>

#include "keyboard/GuideKeyCode.h"
#include "keyboard/ShortcutManager.h"
#include "keyboard/TutorialLink.h"
#include "layout/ScreenFrames.h"
#include "platform/KeyEvents.h"
#include "support/BlankDoubles.h"
#include "support/SimShortcutLinks.h"
#include "workinggroup/WorkingGroupSettings.h"
#include "workinggroup/owner/WorkingGroupOwnerFixture.h"

namespace tilora::testing {

// The working group with the keyboard in front of it: the real shortcut owner
// and its key tap on the simulated keyboard, and the settings pane's logic.
// Keys are typed as the user types them; the tap's verdict is returned and
// its work runs when the test settles the main queue.
class WorkingGroupKeyboardFixture : public WorkingGroupOwnerFixture {
 protected:
  static constexpr std::uint16_t kModifierKey = 58;

  // Wired as the program wires them.
  WorkingGroupKeyboardFixture() {
    manager.setPanelHidden([this] { shortcuts.updateKeyboardCapture(); });
    shortcuts.startKeyTap();
  }

  // The held modifiers change to `flags`.
  TapVerdict hold(std::uint64_t flags) {
    return sim.keyTap().inject({KeyEventType::flagsChanged, kModifierKey, flags});
  }
  TapVerdict releaseModifiers() { return hold(0); }
  // A key goes down with the modifiers held now.
  TapVerdict press(GuideKeyCode key) {
    const std::uint64_t flags = sim.keyTap().currentModifierFlags();
    return sim.keyTap().inject({KeyEventType::keyDown, static_cast<std::uint16_t>(key), flags});
  }
  // Keys that reached the front-most application.
  std::vector<std::uint16_t> deliveredKeys() {
    std::vector<std::uint16_t> keys;
    for (const auto& event : sim.keyTap().delivered()) {
      if (event.type == KeyEventType::keyDown) keys.push_back(event.keyCode);
    }
    return keys;
  }

  NoKeyNames keyNames;
  NoTutorial tutorial;
  ScreenFrames frames{desktop};
  ShortcutManager shortcuts{simShortcutLinks(data, sim, layout, dispatch, guide, frames,
                                             {keyNames, manager, tutorial, manager}, kOwnBundle),
                            settings, scheduler};
  WorkingGroupSettings workingGroupSettings{settings, shortcuts, manager};
};

}  // namespace tilora::testing
