#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arch/Scheduler.h"
#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupMembership.h"
#include "keyboard/hotkeys/HotkeyRegistration.h"
#include "keyboard/layoutmode/GuideHideTimer.h"
#include "keyboard/layoutmode/LayoutGuideManager.h"
#include "layout/LayoutManager.h"
#include "layout/ScreenFrames.h"
#include "platform/KeyTable.h"
#include "platform/WindowObservation.h"
#include "store/ShortcutClient.h"

namespace tilora {

// What the shortcut store's reducer reaches outside its state. The owner of
// the store makes it once; every reference outlives the store.
struct ShortcutsEnvironment {
  ShortcutClient shortcutClient;
  Scheduler& mainQueue;
  // The system-wide hotkeys, kept in step with the stored bindings.
  HotkeyRegistration& hotkeys;
  // Rebuilds stored chords, to tell a recorded chord from the stored one.
  const KeyTable& keyTable;
  // The layout store: its front-most window and its layout commands.
  LayoutManager& layout;
  // Announces every valid known window to the layout store again.
  std::function<void()> layoutAllWindows;
  WorkingGroupMembership& workingGroup;
  LayoutGuideManager& guide;
  // Shows the quick-config panel for a window; closes it if it is open.
  std::function<void(WindowRef)> showQuickConfigPanel;
  std::function<void()> closeQuickConfigPanel;
  TutorialLink& tutorial;
  ScreenFrames& frames;
  // The working-group modifier: with all of it held, Up and Down in layout
  // mode move the front-most window between groups.
  std::function<std::uint64_t()> workingGroupMask;
  // The pending automatic hiding of the guide.
  GuideHideTimer& hideTimer;
  // Applications whose windows layout-mode keys leave alone
  // (`guideBlockedBundleIds`).
  std::vector<std::string> blockedBundleIds;
};

}  // namespace tilora
