#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupMembership.h"
#include "keyboard/hotkeys/HotkeyRegistration.h"
#include "keyboard/layoutmode/GuideHideTimer.h"
#include "keyboard/layoutmode/GuideWindowLink.h"
#include "keyboard/layoutmode/LayoutStoreLink.h"
#include "layout/ScreenFrames.h"
#include "platform/KeyTable.h"
#include "platform/WindowObservation.h"
#include "store/ShortcutClient.h"

namespace tilora {

// What the shortcut store's reducer reaches beyond its state and the store's
// owner. Whoever makes the owner fills it once; every reference outlives the
// store.
struct ShortcutsLinks {
  ShortcutClient shortcutClient;
  // Rebuilds stored chords, to tell a recorded chord from the stored one.
  const KeyTable& keyTable;
  // The layout store: its front-most window and its layout commands.
  LayoutStoreLink layout;
  // Announces every valid known window to the layout store again.
  std::function<void()> layoutAllWindows;
  WorkingGroupMembership& workingGroup;
  GuideWindowLink& guide;
  // Shows the quick-config panel for a window; closes it if it is open.
  std::function<void(WindowRef)> showQuickConfigPanel;
  std::function<void()> closeQuickConfigPanel;
  TutorialLink& tutorial;
  ScreenFrames& frames;
  // Applications whose windows layout-mode keys leave alone
  // (`guideBlockedBundleIds`).
  std::vector<std::string> blockedBundleIds;
};

// The reducer's environment: the links above, and what the store's owner makes
// itself. Built as {links, hotkeys, hideTimer, workingGroupMask}.
struct ShortcutsEnvironment : ShortcutsLinks {
  // The system-wide hotkeys, kept in step with the stored bindings.
  HotkeyRegistration& hotkeys;
  // The pending automatic hiding of the guide.
  GuideHideTimer& hideTimer;
  // The working-group modifier: with all of it held, Up and Down in layout
  // mode move the front-most window between groups.
  std::function<std::uint64_t()> workingGroupMask;
};

}  // namespace tilora
