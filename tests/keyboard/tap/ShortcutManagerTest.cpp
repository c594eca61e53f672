/*
 * Drives ShortcutManager through the keyboard side the program builds. It runs over a simulated
 * desktop, a real layout store in a temporary directory, a simulated hotkey registrar and key tap,
 * and a recording panel and tutorial. Store actions the manager reduces are collected through its
 * observer, and queued work runs only when a test calls settle. The tests cover a fired hotkey
 * reaching its binding, layout-mode keys moving windows, masks from settings, switching the
 * working group, chords another program holds, and recording, which lets go of every grab until
 * the last recorder stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/WindowEventDispatch.h"
#include "arch/TestScheduler.h"
#include "keyboard/ShortcutManager.h"
#include "keyboard/layoutmode/LayoutGuideManager.h"
#include "keyboard/layoutmode/ShortcutsGuideLink.h"
#include "keyboard/shortcuts/LayoutModeDoubles.h"
#include "keyboard/tap/RecordingTutorial.h"
#include "keyboard/tap/RecordingWorkingGroupPanel.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "layout/ScreenFrames.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "store/CoreDataUtils.h"
#include "store/Settings.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/SimShortcutLinks.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

using namespace ShortcutsActions;
using Key = GuideKeyCode;

constexpr std::uint64_t kOption = EventFlags::option;
const Rect kVisible{0, 40, 1920, 1040};
const Rect kPlace{300, 200, 700, 500};
// Right half of the visible frame: x = 1920 / 2 = 960 and width 960, keeping its top of 40 and
// height of 1040.
const Rect kRightHalf{960, 40, 960, 1040};
// Bottom half of the visible frame: height 1040 / 2 = 520, top 40 + 520 = 560, full width.
const Rect kBottomHalf{0, 560, 1920, 520};
// Control-Option-L, as recorded and as the registrar sees it.
const KeyChord kLayoutChord{"l", 0x1000 | 0x0800, false};
const HotKeyChord kLayoutHotKey{37, 0x1000 | 0x0800, false};

// GuideKeyCode values are cast straight to key codes, so a guide key can be typed as itself.
KeyEvent keyDown(Key key, std::uint64_t flags = 0) {
  return {KeyEventType::keyDown, static_cast<std::uint16_t>(key), flags};
}
// Every modifier change uses one key code; only the flags vary.
KeyEvent modifiers(std::uint64_t flags) {
  return {KeyEventType::flagsChanged, 58, flags};
}

// The keyboard side as the program builds it, on a simulated desktop with one
// 1920 × 1080 screen: the manager with the real layout store (live clients on
// a real store file), the guide's owner with recording windows, the simulated
// keyboard and hotkey registrar, and a recording working-group panel.
class ShortcutManagerTest : public ::testing::Test {
 protected:
  // The screen is added before window observation starts and the layout store is set up before the
  // key tap starts; settle then runs everything these queued, so each test begins idle.
  ShortcutManagerTest() {
    sim.addScreen({.frame = {0, 0, 1920, 1080}, .visibleFrame = kVisible, .displayNumber = 1});
    dispatch.startWindowObservation();
    layout.setUp(data);
    // Records every action the manager reduces; triggersAfter reads them back.
    manager->observe([this](const ShortcutsAction& action, const ShortcutsState&) {
      reduced.push_back(action);
    });
    manager->startKeyTap();
    settle();
  }

  void settle() { scheduler.runUntilIdle(); }

  // Serves both the fixture's manager and restarted ones; each reads the current settings when
  // built and asks the store for everything with ReloadAll.
  std::unique_ptr<ShortcutManager> makeManager() {
    auto made = std::make_unique<ShortcutManager>(
        testing::simShortcutLinks(data, sim, layout, dispatch, guide, frames,
                                  {keyTable, workingGroup, tutorial, panel}),
        settings, scheduler);
    made->send(ReloadAll{});
    return made;
  }

  // Records the layout hotkey, brings a window to the front and presses the hotkey.
  SimDesktop::WindowPtr layoutModeOn() {
    manager->send(UpdateShortcut{kLayoutChord, 1});
    settle();
    auto window = sim.openWindow(sim.launchApplication("org.example.Editor"), "Notes", kPlace);
    sim.focus(window);
    settle();
    // The recorded hotkey is registered, so the press reports 1 here, against 0 in the recording
    // test when nothing is registered.
    EXPECT_EQ(sim.hotkeys().press(kLayoutHotKey), 1);
    settle();
    return window;
  }

  // The bindings the store was told were fired while the hotkey's handler ran.
  std::vector<ShortcutTrigger> triggersAfter(const std::string& identifier) {
    // Cleared first so only actions from this firing are seen; hotkeyFired reports them with no
    // settle in between.
    reduced.clear();
    manager->hotkeyFired(identifier);
    std::vector<ShortcutTrigger> triggers;
    for (const auto& action : reduced) {
      if (auto* trigger = std::get_if<ShortcutTrigger>(&action)) triggers.push_back(*trigger);
    }
    return triggers;
  }

  testing::TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Desktop desktop{sim.screenServices(), sim.frames(), scheduler, nullptr};
  ScreenFrames frames{desktop};
  // These lambdas reach manager through this, and manager is only assigned further down the member
  // list.
  ShortcutsGuideLink guideLink{[this](ShortcutsAction action) { manager->send(std::move(action)); },
                               [this]() -> const ShortcutsState& { return manager->state(); }};
  LayoutManager layout{
      testing::liveLayoutEnvironment(data, scheduler, desktop, guideLink, [] { return false; }),
      "org.tilora.Tilora", scheduler};
  std::vector<std::shared_ptr<testing::GuideWindowLog>> guideWindows;
  LayoutGuideManager guide{[this](LayoutGuideView::Intents intents) {
                             guideWindows.push_back(std::make_shared<testing::GuideWindowLog>());
                             return std::make_unique<testing::RecordingGuideView>(
                                 guideWindows.back(), std::move(intents));
                           },
                           scheduler};
  testing::InMemoryWorkingGroup workingGroup;
  WindowEventDispatch dispatch{
      desktop,
      sim.trust(),
      sim.observation(),
      {[this](LayoutManagerAction action) { layout.send(std::move(action)); }, workingGroup, guide},
      [] {}};
  testing::SmallKeyTable keyTable;
  RecordingTutorial tutorial;
  RecordingWorkingGroupPanel panel;
  MemoryUserDefaults defaults;
  Settings settings{defaults};
  // Built after every member it is handed, since members are constructed in declaration order;
  // reduced, declared later, is touched only by the observer set up in the constructor body.
  std::unique_ptr<ShortcutManager> manager = makeManager();
  std::vector<ShortcutsAction> reduced;
};

TEST_F(ShortcutManagerTest, FiredHotkeyTriggersTheBindingRegisteredUnderIt) {
  manager->send(UpdateShortcut{kLayoutChord, 1});
  manager->send(UpdateShortcut{KeyChord{"m", 0x1000 | 0x0800, false}, 2});
  settle();
  // Two bindings of types 1 and 2 exist; firing the first one's identifier yields exactly one
  // trigger, carrying that binding.
  ASSERT_EQ(manager->state().shortcuts.size(), 2u);
  const ShortcutMirror layoutWindow = manager->state().shortcuts.front();
  ASSERT_EQ(layoutWindow.type, 1);

  EXPECT_EQ(triggersAfter(layoutWindow.id.uri()), std::vector<ShortcutTrigger>{{layoutWindow}});
}

TEST_F(ShortcutManagerTest, VanishedBindingFiresNothing) {
  manager->send(UpdateShortcut{kLayoutChord, 1});
  settle();
  ASSERT_EQ(manager->state().shortcuts.size(), 1u);
  const std::string identifier = manager->state().shortcuts.front().id.uri();
  // A null chord removes the type-1 binding, so its old identifier no longer matches anything,
  // just like an unknown one.
  manager->send(UpdateShortcut{std::nullopt, 1});
  settle();

  EXPECT_TRUE(triggersAfter(identifier).empty());
  EXPECT_TRUE(triggersAfter("x-tilora://unknown/Shortcut/p1").empty());
}

TEST_F(ShortcutManagerTest, LayoutKeysFromTheTapMoveTheFrontmostWindow) {
  const auto window = layoutModeOn();
  ASSERT_TRUE(manager->guideIsShow());

  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::right)), TapVerdict::swallow);
  EXPECT_EQ(sim.keyTap().inject({KeyEventType::keyDown, 0, 0}), TapVerdict::swallow);
  // Both keys are swallowed for layout mode, but the window moves only once the queued work runs.
  EXPECT_EQ(window->frame(), kPlace);
  settle();

  EXPECT_EQ(window->frame(), kRightHalf);
  EXPECT_TRUE(sim.keyTap().delivered().empty());
}

TEST_F(ShortcutManagerTest, KeysPassOnceTheGuideHidesByItself) {
  const auto window = layoutModeOn();
  ASSERT_TRUE(manager->guideIsShow());

  // Two seconds without a key let the guide close by itself; after that keys go through untouched.
  scheduler.advance(2.0);

  EXPECT_FALSE(manager->guideIsShow());
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::right)), TapVerdict::pass);
  settle();
  EXPECT_EQ(window->frame(), kPlace);
}

// Layout mode reads the working-group modifier from the same masks as the tap.
TEST_F(ShortcutManagerTest, WorkingGroupModifierInLayoutModeFollowsTheMasks) {
  const auto window = layoutModeOn();

  // With the default masks Option is the panel's modifier, so Option-Down is working-group work:
  // the frame stays put and the group index stays 0.
  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::down, kOption)), TapVerdict::swallow);
  settle();
  EXPECT_EQ(workingGroup.groupIndexOf(window->identity()), 0);
  EXPECT_EQ(window->frame(), kPlace);

  settings.setWorkingGroupUseCommandTab(true);
  // updateMasks re-reads the setting, making Option the digits' modifier; the modifier change is
  // injected again so the tap recomputes what is held, and Option-Down then moves the window to
  // the bottom half.
  manager->updateMasks();
  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::down, kOption)), TapVerdict::swallow);
  settle();
  EXPECT_EQ(window->frame(), kBottomHalf);
  EXPECT_EQ(workingGroup.groupIndexOf(window->identity()), 0);
}

TEST_F(ShortcutManagerTest, MasksComeFromTheCommandTabAndDigitModifierSettings) {
  // Defaults: Option opens the panel and Command is the same-app group modifier; the changed
  // settings below are picked up by a newly built manager.
  EXPECT_EQ(manager->wokringGroupMasking(), EventFlags::option);
  EXPECT_EQ(manager->sameAppGroupMasking(), EventFlags::command);

  settings.setWorkingGroupUseCommandTab(true);
  // The digit modifier is stored as classic modifiers and comes back as the matching event flags.
  settings.setWorkingGroupDigitModifier(ClassicModifiers::control | ClassicModifiers::option);
  const auto changed = makeManager();
  EXPECT_EQ(changed->wokringGroupMasking(), EventFlags::command);
  EXPECT_EQ(changed->sameAppGroupMasking(), EventFlags::control | EventFlags::option);
}

TEST_F(ShortcutManagerTest, SwitchingTheWorkingGroupOffPassesOptionTabAtOnce) {
  sim.keyTap().inject(modifiers(kOption));
  // While switched on, Option-Tab is swallowed; the resulting panel work is settled and cleared
  // before switching off.
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::swallow);
  sim.keyTap().inject(modifiers(0));
  settle();
  panel.clearCalls();

  // Takes effect at once: the next Option-Tab passes with no settle, and the setting is stored.
  manager->setWorkingGroupEnabled(false);
  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::pass);
  settle();

  EXPECT_FALSE(settings.isWorkingGroupEnabled());
  EXPECT_TRUE(panel.calls().empty());
}

TEST_F(ShortcutManagerTest, WorkingGroupStaysOffAfterARestart) {
  manager->setWorkingGroupEnabled(false);
  // The new manager reads the stored off setting, so its tap passes Option-Tab.
  const auto restarted = makeManager();
  restarted->startKeyTap();

  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::pass);
}

// The window manager holds Alt+Tab (and Alt+Shift+Tab): the tap leaves those
// keys to it, and the user hears of it once, with a way to choose others.
TEST_F(ShortcutManagerTest, ChordsTheWindowManagerHoldsOpenNothingAndAreToldOnce) {
  std::vector<std::string> notices;
  manager->onNotice([&](const std::string& title, const std::string& text) {
    notices.push_back(title + ": " + text);
  });
  const std::uint32_t alt = ClassicModifiers::option;
  const auto tab = static_cast<std::uint16_t>(Key::tab);
  // Alt+Tab and Alt+Shift+Tab are held elsewhere; switching off and on makes the manager grab
  // again and meet the refusal.
  sim.keyTap().setHeldElsewhere({{tab, alt, false}, {tab, alt | ClassicModifiers::shift, false}});
  manager->setWorkingGroupEnabled(false);
  manager->setWorkingGroupEnabled(true);

  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::pass);
  sim.keyTap().inject(modifiers(0));
  settle();
  EXPECT_TRUE(panel.calls().empty());
  // Alt with the key above Tab is still Tilora's.
  sim.keyTap().inject(modifiers(kOption));
  // Alt with Grave is not among the held chords, so it is still swallowed.
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::grave, kOption)), TapVerdict::swallow);

  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Alt+Tab is already used by another program"), std::string::npos)
      << notices[0];
  EXPECT_NE(notices[0].find("switch \"Use Super+Tab\" on"), std::string::npos) << notices[0];
  // takenChordsText holds the notice's text without its title.
  EXPECT_EQ(manager->takenChordsText(), notices[0].substr(notices[0].find(": ") + 2));

  // Grabbed again, the same chords are not told again.
  manager->setWorkingGroupEnabled(false);
  manager->setWorkingGroupEnabled(true);
  EXPECT_EQ(notices.size(), 1u);

  sim.keyTap().setHeldElsewhere({});
  manager->setWorkingGroupEnabled(false);
  manager->setWorkingGroupEnabled(true);
  // With nothing held elsewhere, the next grab clears the text.
  EXPECT_EQ(manager->takenChordsText(), "");
}

// While a recorder records, no hotkey and no working-group chord is held and
// the tap passes working-group keys, so the typed chord reaches the recorder;
// when the last of two recorders stops, everything comes back.
TEST_F(ShortcutManagerTest, RecordingLetsGoOfEveryGrabUntilTheLastRecorderStops) {
  manager->send(UpdateShortcut{kLayoutChord, 1});
  settle();
  ASSERT_EQ(sim.hotkeys().registrations().size(), 1u);
  // Kept to compare against once recording ends.
  const auto workingGroupChords = sim.keyTap().passiveChords();
  ASSERT_FALSE(workingGroupChords.empty());

  manager->beginRecording();
  // Two recorders nest, so grabs return only after the second endRecording.
  manager->beginRecording();
  // A store answer that comes while recording registers nothing either.
  manager->send(ReloadAll{});
  settle();
  EXPECT_TRUE(sim.hotkeys().registrations().empty());
  // Nothing is registered, so the press reaches no handler.
  EXPECT_EQ(sim.hotkeys().press(kLayoutHotKey), 0);
  EXPECT_TRUE(sim.keyTap().passiveChords().empty());
  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::pass);
  sim.keyTap().inject(modifiers(0));

  manager->endRecording();
  settle();
  // One recorder still records, so nothing is registered yet.
  EXPECT_TRUE(sim.hotkeys().registrations().empty());

  manager->endRecording();
  manager->endRecording();  // one too many changes nothing
  settle();
  EXPECT_EQ(sim.hotkeys().registrations().size(), 1u);
  // The same working-group chords are grabbed again, and Option-Tab is swallowed once more.
  EXPECT_EQ(sim.keyTap().passiveChords(), workingGroupChords);
  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::swallow);
  sim.keyTap().inject(modifiers(0));
  settle();
}

// The working group switched on while recording waits for the recording to end.
TEST_F(ShortcutManagerTest, WorkingGroupSwitchedOnWhileRecordingWaitsForTheEnd) {
  manager->setWorkingGroupEnabled(false);
  manager->beginRecording();
  // Switching on is stored, but no grab happens while recording, so Option-Tab still passes.
  manager->setWorkingGroupEnabled(true);
  sim.keyTap().inject(modifiers(kOption));
  EXPECT_EQ(sim.keyTap().inject(keyDown(Key::tab, kOption)), TapVerdict::pass);
  sim.keyTap().inject(modifiers(0));
  EXPECT_TRUE(sim.keyTap().passiveChords().empty());

  manager->endRecording();
  // The deferred grab happens inside endRecording itself, with no settle needed.
  EXPECT_FALSE(sim.keyTap().passiveChords().empty());
}

TEST_F(ShortcutManagerTest, AChordAnotherProgramHoldsIsToldAsTaken) {
  const KeyChord other{"m", 0x1000 | 0x0800, false};
  // Registration of the layout hotkey fails, as if another program held it, while the other chord
  // registers.
  sim.hotkeys().failRegistration(kLayoutHotKey);
  manager->send(UpdateShortcut{kLayoutChord, 1});
  manager->send(UpdateShortcut{other, 2});
  settle();

  EXPECT_TRUE(manager->isTakenByAnotherProgram(kLayoutChord));
  EXPECT_FALSE(manager->isTakenByAnotherProgram(other));
  manager->send(UpdateShortcut{std::nullopt, 1});
  settle();
  // Once its binding is gone, the chord is no longer reported as taken.
  EXPECT_FALSE(manager->isTakenByAnotherProgram(kLayoutChord));
}

}  // namespace
}  // namespace tilora
