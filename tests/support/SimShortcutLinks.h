#pragma once

#include <string>

#include "app/WindowEventDispatch.h"
#include "keyboard/ShortcutManager.h"
#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupMembership.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "keyboard/layoutmode/GuideWindowLink.h"
#include "keyboard/layoutmode/LayoutStoreLink.h"
#include "keyboard/layoutmode/ShortcutsState.h"
#include "layout/LayoutManager.h"
#include "layout/ScreenFrames.h"
#include "platform/KeyTable.h"
#include "platform/sim/SimDesktop.h"
#include "store/CoreDataUtils.h"
#include "store/ShortcutClient.h"

namespace tilora::testing {

// The parts of the keyboard side that each test or benchmark brings itself.
struct ShortcutDoubles {
  const KeyTable& keyTable;
  WorkingGroupMembership& workingGroup;
  TutorialLink& tutorial;
  WorkingGroupPanelLink& panel;
};

// The shortcut manager's links as the program wires them, on the simulated
// desktop: the live shortcut store on the store file behind `data`, the
// simulated hotkey registrar and keyboard, "Layout all" through `dispatch`,
// and no quick-config panel.
inline ShortcutManager::Links simShortcutLinks(
    CoreDataUtils& data, SimDesktop& sim, LayoutManager& layout, WindowEventDispatch& dispatch,
    GuideWindowLink& guide, ScreenFrames& frames, ShortcutDoubles doubles,
    const std::string& ownBundleId = "org.tilora.Tilora") {
  return {.shortcuts = {.shortcutClient = ShortcutClient::live(data),
                        .keyTable = doubles.keyTable,
                        .layout = LayoutStoreLink::to(layout),
                        .layoutAllWindows = [&dispatch] { dispatch.layoutAllWindows(); },
                        .workingGroup = doubles.workingGroup,
                        .guide = guide,
                        .showQuickConfigPanel = [](WindowRef) {},
                        .closeQuickConfigPanel = [] {},
                        .tutorial = doubles.tutorial,
                        .frames = frames,
                        .blockedBundleIds = guideBlockedBundleIds(ownBundleId)},
          .registrar = sim.hotkeys(),
          .keyboard = sim.keyTap(),
          .panel = doubles.panel};
}

}  // namespace tilora::testing
