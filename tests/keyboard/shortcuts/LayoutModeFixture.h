#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowEventDispatch.h"
#include "arch/Store.h"
#include "arch/TestScheduler.h"
#include "keyboard/hotkeys/HotkeyRegistration.h"
#include "keyboard/layoutmode/GuideHideTimer.h"
#include "keyboard/layoutmode/LayoutGuideManager.h"
#include "keyboard/layoutmode/LayoutStoreLink.h"
#include "keyboard/layoutmode/ShortcutsAction.h"
#include "keyboard/layoutmode/ShortcutsEnvironment.h"
#include "keyboard/layoutmode/ShortcutsGuideLink.h"
#include "keyboard/layoutmode/ShortcutsReducer.h"
#include "keyboard/layoutmode/ShortcutsState.h"
#include "keyboard/shortcuts/LayoutModeDoubles.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "layout/ScreenFrames.h"
#include "platform/KeyEvents.h"
#include "platform/sim/SimDesktop.h"
#include "store/CoreDataUtils.h"
#include "store/ShortcutClient.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/TempDir.h"

namespace tilora {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace testing {

// Layout mode as the program runs it, on a simulated desktop: the shortcut
// store with the real layout store (live clients on a real store file), the
// window event dispatch, the guide's owner with recording windows, the hotkey
// registration on the simulated registrar, and the hide timer on virtual
// time. Hotkeys fire as the key event owner fires them: every stored binding
// registered under the identifier is triggered. One 1920 × 1080 screen with a
// 40-point bar at the top; work queued on the main queue runs when the test
// settles it.
class LayoutModeFixture : public ::testing::Test {
 protected:
  using ShortcutsStore = Store<ShortcutsState, ShortcutsAction, ShortcutsEnvironment>;
  using Actions = std::vector<ShortcutsAction>;

  static inline const std::string kOwnBundle = "org.tilora.Tilora";
  static inline const std::string kEditor = "org.example.Editor";
  static inline const Rect kVisible{0, 40, 1920, 1040};
  static inline const Rect kPlace{300, 200, 700, 500};
  // Control-Option-L, as recorded and as the registrar sees it.
  static inline const KeyChord kLayoutChord{"l", 0x1000 | 0x0800, false};
  static inline const HotKeyChord kLayoutHotKey{37, 0x1000 | 0x0800, false};

  LayoutModeFixture() {
    primary = sim.addScreen({.frame = {0, 0, 1920, 1080},
                             .visibleFrame = kVisible,
                             .name = "Built-in Display",
                             .displayNumber = 1});
    store.observe([this](const ShortcutsAction& action, const ShortcutsState&) {
      reduced.push_back(action);
    });
    dispatch.startWindowObservation();
    layout.setUp(data);
    settle();
  }

  void settle() { scheduler.runUntilIdle(); }

  const ShortcutsState& state() const { return store.state(); }
  // Sends `action` and settles the main queue.
  void send(ShortcutsAction action) {
    store.send(std::move(action));
    settle();
  }
  // Sends `action` without settling; returns what the store reduced after it
  // before the send returned.
  Actions reducedAfter(ShortcutsAction action) {
    reduced.clear();
    store.send(std::move(action));
    EXPECT_FALSE(reduced.empty());
    if (!reduced.empty()) reduced.erase(reduced.begin());
    return reduced;
  }
  // Runs the main queue for `seconds`; returns what the store reduced meanwhile.
  Actions reducedDuring(double seconds) {
    reduced.clear();
    scheduler.advance(seconds);
    return reduced;
  }
  void press(GuideKeyCode key, std::uint64_t flags = 0) {
    send(ShortcutsActions::GuideTrigger{key, flags});
  }

  // A window of `bundle` at `frame`, made the front-most window.
  SimDesktop::WindowPtr frontWindow(Rect frame = kPlace, const std::string& bundle = kEditor) {
    auto window = sim.openWindow(sim.launchApplication(bundle), "Notes", frame);
    sim.focus(window);
    settle();
    return window;
  }

  std::shared_ptr<SimScreen> addRightScreen() {
    auto screen = sim.addScreen({.frame = {1920, 0, 1280, 1024},
                                 .visibleFrame = Rect{1920, 0, 1280, 1024},
                                 .name = "Side Display",
                                 .displayNumber = 2});
    settle();
    return screen;
  }

  // A stored binding that fires `type` when triggered.
  static ShortcutMirror binding(std::int32_t type) { return {.type = type, .enabled = true}; }
  // Layout mode on, as the layout hotkey turns it on.
  void enterLayoutMode() { send(ShortcutsActions::ShortcutTrigger{binding(1)}); }

  // The guide window shown last, or null before the first.
  const GuideWindowLog* guideWindow() const {
    return guideWindows.empty() ? nullptr : guideWindows.back().get();
  }
  bool guideIsUp() const {
    return state().guideIsShow && guide.hasWindow() && guideWindows.back()->shown;
  }
  // The window's frame relative to the top-left corner of its screen's
  // visible frame, where the guide should outline it.
  Rect outlineOf(const SimDesktop::WindowPtr& window) const {
    return frames.windowFrameInScreen(*window);
  }

  LayoutManagerEnvironment layoutEnvironment() {
    return liveLayoutEnvironment(data, scheduler, desktop, guideLink, [] { return false; });
  }

  ShortcutsEnvironment shortcutsEnvironment() {
    ShortcutsLinks links{
        .shortcutClient = ShortcutClient::live(data),
        .keyTable = keyTable,
        .layout = LayoutStoreLink::to(layout),
        .layoutAllWindows =
            [this] {
              ++layoutAllRequests;
              dispatch.layoutAllWindows();
            },
        .workingGroup = workingGroup,
        .guide = guide,
        .showQuickConfigPanel = [this](WindowRef window) { quickConfigShown.push_back(window); },
        .closeQuickConfigPanel = [this] { ++quickConfigCloses; },
        .tutorial = tutorial,
        .frames = frames,
        .blockedBundleIds = guideBlockedBundleIds(kOwnBundle)};
    return {std::move(links), hotkeys, hideTimer, [this] { return workingGroupMask; }};
  }

  void fire(const std::string& identifier) {
    for (const auto& shortcut : state().shortcuts) {
      if (shortcut.id.uri() == identifier) {
        store.send(ShortcutsActions::ShortcutTrigger{shortcut});
      }
    }
  }

  TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Desktop desktop{sim.screenServices(), sim.frames(), scheduler, nullptr};
  ScreenFrames frames{desktop};
  ShortcutsGuideLink guideLink{[this](ShortcutsAction action) { store.send(std::move(action)); },
                               [this]() -> const ShortcutsState& { return store.state(); }};
  LayoutManager layout{layoutEnvironment(), kOwnBundle, scheduler};
  std::vector<std::shared_ptr<GuideWindowLog>> guideWindows;
  LayoutGuideManager guide{[this](LayoutGuideView::Intents intents) {
                             guideWindows.push_back(std::make_shared<GuideWindowLog>());
                             return std::make_unique<RecordingGuideView>(guideWindows.back(),
                                                                         std::move(intents));
                           },
                           scheduler,
                           {.frontmostWindow = [this] { return layout.state().frontmostWindow; },
                            .blockedBundleIds = guideBlockedBundleIds(kOwnBundle)}};
  InMemoryWorkingGroup workingGroup;
  WindowEventDispatch dispatch{
      desktop,
      sim.trust(),
      sim.observation(),
      {[this](LayoutManagerAction action) { layout.send(std::move(action)); }, workingGroup, guide},
      [] {}};
  LayoutHotkeyTutorial tutorial;
  SmallKeyTable keyTable;
  HotkeyRegistration hotkeys{sim.hotkeys(), keyTable,
                             [this](const std::string& identifier) { fire(identifier); }};
  GuideHideTimer hideTimer{scheduler, [this] { return state().guideIsShow; },
                           [this] { store.send(ShortcutsActions::HideGuide{}); }};
  std::uint64_t workingGroupMask = EventFlags::option;
  int layoutAllRequests = 0;
  int quickConfigCloses = 0;
  std::vector<WindowRef> quickConfigShown;
  ShortcutsStore store{ShortcutsState{}, reduceShortcuts, shortcutsEnvironment(), scheduler};
  Actions reduced;
  std::shared_ptr<SimScreen> primary;
};

}  // namespace testing
}  // namespace tilora
