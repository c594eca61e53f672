/*
 * Exercises the shortcut store on the fixture's simulated desktop: stored hotkeys and their
 * registrations, what each fired hotkey type does, the guide and its hide timer, layout-mode keys,
 * blocked bundles and working-group moves. Tests send actions or press simulated hotkeys.
 * reducedAfter shows what the store reduced during a send, while reducedDuring and settle run
 * queued effects. That way each test tells work done at once from work done on a later turn.
 * Binding types follow the fixture: 1 enters layout mode, 0 lays out every window and 2 sends the
 * front window to the other screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyboard/shortcuts/LayoutModeFixture.h"
#include "layout/RuleCells.h"
#include "store/Entities.h"
#include "support/EffectResults.h"

namespace tilora {
namespace {

using testing::effectResults;
using testing::LayoutModeFixture;
using Key = GuideKeyCode;
using Case = LayoutMode::Case;
using namespace ShortcutsActions;

const KeyChord kOtherChord{"m", 0x0100, false};
const Rect kRightHalf{960, 40, 960, 1040};

class ShortcutsStoreTest : public LayoutModeFixture {
 protected:
  // A rule on a 2 × 1 grid taking its left cell, given to `bundle`.
  RecordId leftColumnRule(const std::string& bundle) {
    // encodeCells({true, false}, 1, 2) marks only the left of two cells; saving and then settling
    // lets the live clients see the rule before the caller goes on.
    const RecordId rule = data.container().insert(
        Rule{.column = 1, .mode = 0, .row = 0, .value = encodeCells({true, false}, 1, 2)});
    data.container().insert(RuledApp{.bundleID = bundle, .rule = rule});
    data.save();
    settle();
    return rule;
  }

  std::vector<SimHotkeyRegistrar::Registration> registrations() {
    return sim.hotkeys().registrations();
  }
};

// Stored hotkeys and their registrations.

TEST_F(ShortcutsStoreTest, ReloadAllRegistersTheStoredHotkeysOnALaterTurn) {
  // Writes two shortcuts through the client directly, so in this test the store learns of them
  // only through ReloadAll.
  const ShortcutClient client = ShortcutClient::live(data);
  effectResults(client.updateShortcut(kLayoutChord, 1));
  const auto stored = effectResults(client.updateShortcut(kOtherChord, 2)).front();

  // ReloadAll reduces no follow-up during its send; the response and the registrations arrive on
  // the next turn of the main queue, here by advancing zero seconds.
  EXPECT_TRUE(reducedAfter(ReloadAll{}).empty());
  EXPECT_TRUE(registrations().empty());
  EXPECT_EQ(reducedDuring(0), (Actions{ShortcutsResponse{stored}}));
  EXPECT_EQ(state().shortcuts, stored);
  ASSERT_EQ(registrations().size(), 2u);
  EXPECT_EQ(registrations()[0].identifier, stored[0].id.uri());
  EXPECT_EQ(registrations()[0].chord, kLayoutHotKey);
  // "m" with 0x0100 becomes key code 46 through SmallKeyTable, and the modifiers pass through
  // unchanged.
  EXPECT_EQ(registrations()[1].chord, (HotKeyChord{46, 0x0100, false}));
}

TEST_F(ShortcutsStoreTest, RecordingTheSameChordAgainWritesNothing) {
  send(UpdateShortcut{kLayoutChord, 1});
  // An unchanged chord for the same type is not written again, so no response follows and the
  // single registration stays.
  EXPECT_TRUE(reducedAfter(UpdateShortcut{kLayoutChord, 1}).empty());
  EXPECT_TRUE(reducedDuring(0).empty());
  EXPECT_EQ(registrations().size(), 1u);
}

TEST_F(ShortcutsStoreTest, AnotherChordOrNoChordRewritesTheHotkey) {
  send(UpdateShortcut{kLayoutChord, 1});
  // Two types may share a chord; each gets its own stored shortcut.
  send(UpdateShortcut{kLayoutChord, 2});
  ASSERT_EQ(state().shortcuts.size(), 2u);

  send(UpdateShortcut{kOtherChord, 1});
  ASSERT_EQ(registrations().size(), 2u);
  // Type 1's registration now uses "m" at 46, while type 2 keeps the layout chord.
  EXPECT_EQ(registrations()[0].chord, (HotKeyChord{46, 0x0100, false}));

  // An empty chord deletes type 1's shortcut, so its registration goes and 46 no longer fires
  // anything.
  send(UpdateShortcut{std::nullopt, 1});
  ASSERT_EQ(registrations().size(), 1u);
  EXPECT_EQ(registrations()[0].chord, kLayoutHotKey);
  EXPECT_EQ(sim.hotkeys().press(HotKeyChord{46, 0x0100, false}), 0);
}

TEST_F(ShortcutsStoreTest, UnregisterAllKeepsTheStoredHotkeys) {
  send(UpdateShortcut{kLayoutChord, 1});
  const auto stored = state().shortcuts;
  // Registrations go but the state keeps the shortcuts, so ReloadAll can register them again.
  send(UnregisterAll{});
  EXPECT_TRUE(registrations().empty());
  EXPECT_EQ(sim.hotkeys().press(kLayoutHotKey), 0);

  send(ReloadAll{});
  EXPECT_EQ(state().shortcuts, stored);
  EXPECT_EQ(registrations().size(), 1u);
}

TEST_F(ShortcutsStoreTest, RuleHotkeyLaysOutTheFrontmostWindowByItsRuleUntilDeleted) {
  // The rule belongs to another bundle, so the Editor window stays at kPlace until the hotkey
  // applies the rule to it.
  const RecordId rule = leftColumnRule("org.example.Other");
  const auto window = frontWindow();
  send(UpdateCustomShortcut{rule, kLayoutChord});
  ASSERT_EQ(state().shortcuts.size(), 1u);
  EXPECT_EQ(state().shortcuts.front().ruleID, rule);

  sim.hotkeys().press(kLayoutHotKey);
  settle();
  // The left cell of a 2 × 1 grid over the 1920 × 1040 visible frame is {0, 40, 960, 1040}; a rule
  // hotkey does not show the guide.
  EXPECT_EQ(window->frame(), (Rect{0, 40, 960, 1040}));
  EXPECT_FALSE(state().guideIsShow);

  send(UpdateCustomShortcut{rule, std::nullopt});
  EXPECT_TRUE(state().shortcuts.empty());
  EXPECT_TRUE(registrations().empty());
}

// Fired hotkeys.

TEST_F(ShortcutsStoreTest, LayoutHotkeyGoesToTheTutorialWhileItsWindowIsOpen) {
  frontWindow();
  // While the tutorial window is open, the layout hotkey is counted there and no guide window is
  // created.
  tutorial.windowOpen = true;
  send(ShortcutTrigger{binding(1)});
  EXPECT_EQ(tutorial.hotkeyPresses, 1);
  EXPECT_TRUE(guideWindows.empty());
}

TEST_F(ShortcutsStoreTest, LayoutHotkeyWithoutAFrontmostWindowShowsNothing) {
  send(ShortcutTrigger{binding(1)});
  EXPECT_TRUE(guideWindows.empty());
}

TEST_F(ShortcutsStoreTest, LayoutAllHotkeyDecidesEveryWindowAgainOnALaterTurn) {
  leftColumnRule(kEditor);
  const auto window = frontWindow();
  EXPECT_EQ(window->frame(), (Rect{0, 40, 960, 1040}));
  sim.moveWindow(window, kPlace);
  settle();

  // Layout-all starts only on a later turn: nothing is reduced after the trigger and the request
  // count is still zero before settling.
  EXPECT_TRUE(reducedAfter(ShortcutTrigger{binding(0)}).empty());
  EXPECT_EQ(layoutAllRequests, 0);
  settle();
  EXPECT_EQ(layoutAllRequests, 1);
  // The Editor has the left-column rule, so laying every window out again undoes the manual move.
  EXPECT_EQ(window->frame(), (Rect{0, 40, 960, 1040}));
}

TEST_F(ShortcutsStoreTest, DisplayHotkeyMovesTheFrontmostWindowToTheOtherScreen) {
  const auto side = addRightScreen();
  const auto window = frontWindow();
  // Type 2 moves the window without entering layout mode, so there is no guide and no latest mode.
  send(ShortcutTrigger{binding(2)});
  EXPECT_EQ(frames.screenOfWindow(*window)->applicationFrame(), side->applicationFrame());
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_EQ(state().latestLayoutMode, std::nullopt);
}

TEST_F(ShortcutsStoreTest, HotkeysOfOtherTypesDoNothing) {
  const auto window = frontWindow();
  send(ShortcutTrigger{binding(3)});
  send(ShortcutTrigger{binding(4)});  // no rule
  settle();
  // Types 3 and 4 neither move the window nor request layout-all.
  EXPECT_EQ(window->frame(), kPlace);
  EXPECT_EQ(layoutAllRequests, 0);
}

// The guide.

TEST_F(ShortcutsStoreTest, ShowingTheGuideAgainKeepsItsWindowAndClosesQuickConfig) {
  // Each ShowGuide closes quick config and brings the guide to front with the later mask; the
  // first creates the guide window and the second reuses it.
  send(ShowGuide{kVisible, {10, 10, 100, 100}});
  send(ShowGuide{kVisible, {20, 20, 100, 100}});
  EXPECT_TRUE(state().guideIsShow);
  ASSERT_EQ(guideWindows.size(), 1u);
  EXPECT_EQ(guideWindow()->timesBroughtToFront, 2);
  EXPECT_EQ(guideWindow()->frame, kVisible);
  EXPECT_EQ(guideWindow()->maskRect, (Rect{20, 20, 100, 100}));
  EXPECT_EQ(quickConfigCloses, 2);
}

TEST_F(ShortcutsStoreTest, GuideHidesTwoSecondsAfterTheLastShowOrKeep) {
  send(ShowGuide{kVisible, {10, 10, 100, 100}});
  scheduler.advance(1.0);
  send(KeepGuide{});
  // KeepGuide at 1.0 s restarts the two-second timer: nothing by 2.9 s, then HideGuide at 3.0 s.
  EXPECT_TRUE(reducedDuring(1.9).empty());
  EXPECT_EQ(reducedDuring(0.1), (Actions{HideGuide{}}));
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_FALSE(guideWindow()->shown);
  EXPECT_FALSE(hideTimer.isPending());
}

TEST_F(ShortcutsStoreTest, KeepGuideWhileHiddenSchedulesNothing) {
  // The hide timer is given guideIsShow, and with the guide hidden a keep leaves it idle.
  send(KeepGuide{});
  EXPECT_FALSE(hideTimer.isPending());
}

TEST_F(ShortcutsStoreTest, HidingForgetsTheLatestModeAndDropsTheTimer) {
  frontWindow();
  enterLayoutMode();
  press(Key::right);
  ASSERT_EQ(state().latestLayoutMode, LayoutMode(Case::rightHalf));
  send(HideGuide{});
  EXPECT_FALSE(state().guideIsShow);
  // Hiding forgets rightHalf, so the next layout mode starts over.
  EXPECT_EQ(state().latestLayoutMode, std::nullopt);
  EXPECT_FALSE(guideWindow()->shown);
  EXPECT_FALSE(hideTimer.isPending());
}

// Layout-mode keys.

TEST_F(ShortcutsStoreTest, KeysDoNothingWhileTheGuideIsHidden) {
  const auto window = frontWindow();
  // With the guide hidden, keys reduce nothing, not even the HideGuide that esc would give.
  EXPECT_TRUE(reducedAfter(GuideTrigger{Key::right, 0}).empty());
  EXPECT_TRUE(reducedAfter(GuideTrigger{Key::esc, 0}).empty());
  settle();
  EXPECT_EQ(window->frame(), kPlace);
}

TEST_F(ShortcutsStoreTest, DigitKeyAppliesTheLatestModeAgainOrNothing) {
  const auto window = frontWindow();
  enterLayoutMode();
  // A digit with no latest mode does nothing.
  press(Key::num3);
  EXPECT_EQ(window->frame(), kPlace);
  EXPECT_EQ(state().latestLayoutMode, std::nullopt);

  press(Key::right);
  sim.moveWindow(window, kPlace);
  settle();
  // After the manual move back, the digit reapplies the right half and keeps it as the latest
  // mode.
  press(Key::num3);
  EXPECT_EQ(window->frame(), kRightHalf);
  EXPECT_EQ(state().latestLayoutMode, LayoutMode(Case::rightHalf));
}

TEST_F(ShortcutsStoreTest, SpaceOpensQuickConfigOnALaterTurnAndHidesTheGuideAtOnce) {
  const auto window = frontWindow();
  enterLayoutMode();
  // Both actions are reduced during the send, so the guide is down at once, but the panel callback
  // runs only after the main queue settles.
  EXPECT_EQ(reducedAfter(GuideTrigger{Key::space, 0}),
            (Actions{ShowQuickConfig{window}, HideGuide{}}));
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_TRUE(quickConfigShown.empty());
  settle();
  ASSERT_EQ(quickConfigShown.size(), 1u);
  EXPECT_EQ(quickConfigShown.front(), window);
}

class BlockedApplicationTest : public ShortcutsStoreTest,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(BlockedApplicationTest, KeysLeaveItsWindowAloneButEscStillHides) {
  const auto window = frontWindow(kPlace, GetParam());
  enterLayoutMode();
  // The guide marks the window blocked for each bundle listed below, the program's own included.
  EXPECT_TRUE(guideWindow()->blocked);
  press(Key::right);
  press(Key::enter);
  press(Key::space);
  // Option is the fixture's default working-group modifier, so this also tries a group move, which
  // is refused as well.
  press(Key::down, EventFlags::option);
  EXPECT_EQ(window->frame(), kPlace);
  EXPECT_EQ(state().latestLayoutMode, std::nullopt);
  EXPECT_TRUE(quickConfigShown.empty());
  EXPECT_TRUE(workingGroup.groups.empty());

  // Esc is the one key that still acts: it reduces HideGuide.
  EXPECT_EQ(reducedAfter(GuideTrigger{Key::esc, 0}), (Actions{HideGuide{}}));
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_FALSE(guideWindow()->shown);
}

INSTANTIATE_TEST_SUITE_P(GuideBlocked, BlockedApplicationTest,
                         ::testing::Values("org.tilora.Tilora", "com.apple.notificationcenterui",
                                           "com.pilotmoon.popclip", "com.apple.controlcenter"));

TEST_F(ShortcutsStoreTest, LauncherIsNotBlockedInLayoutMode) {
  // This bundle is not blocked, so right moves its window to the right half as usual.
  const auto window = frontWindow(kPlace, "com.runningwithcrayons.Alfred");
  enterLayoutMode();
  EXPECT_FALSE(guideWindow()->blocked);
  press(Key::right);
  EXPECT_EQ(window->frame(), kRightHalf);
}

// Working-group moves with the modifier held.

struct GroupStep {
  std::optional<std::int32_t> from;
  Key key;
  std::optional<std::int32_t> to;
};

class WorkingGroupMoveTest : public ShortcutsStoreTest,
                             public ::testing::WithParamInterface<GroupStep> {};

TEST_P(WorkingGroupMoveTest, MovesTheFrontmostWindowAndTellsTheGuide) {
  const GroupStep& step = GetParam();
  const auto window = frontWindow();
  // An empty from leaves the window in no group.
  if (step.from) workingGroup.groups[window->identity()] = *step.from;
  enterLayoutMode();

  // With the modifier held, the group move happens during the send and only KeepGuide follows;
  // membership and the guide's index change at once.
  EXPECT_EQ(reducedAfter(GuideTrigger{step.key, EventFlags::option}), (Actions{KeepGuide{}}));
  EXPECT_EQ(workingGroup.groupIndexOf(window->identity()), step.to);
  EXPECT_EQ(guide.state().workingGroupIndex, step.to);
  settle();
  // A group move does not lay the window out or set a latest mode.
  EXPECT_EQ(window->frame(), kPlace);
  EXPECT_EQ(state().latestLayoutMode, std::nullopt);
}

// Down walks 0, 1, 2 and then out of every group, and from none enters 0; up walks back from none
// through 2, 1, 0 to none. From 5, down gives 0 and up gives 4.
INSTANTIATE_TEST_SUITE_P(Walk, WorkingGroupMoveTest,
                         ::testing::Values(GroupStep{std::nullopt, Key::down, 0},
                                           GroupStep{0, Key::down, 1}, GroupStep{1, Key::down, 2},
                                           GroupStep{2, Key::down, std::nullopt},
                                           GroupStep{std::nullopt, Key::up, 2},
                                           GroupStep{2, Key::up, 1}, GroupStep{1, Key::up, 0},
                                           GroupStep{0, Key::up, std::nullopt},
                                           GroupStep{5, Key::down, 0}, GroupStep{5, Key::up, 4}));

TEST_F(ShortcutsStoreTest, OtherKeysWithTheModifierOnlyKeepTheGuideUp) {
  const auto window = frontWindow();
  workingGroup.groups[window->identity()] = 1;
  enterLayoutMode();
  scheduler.advance(1.5);
  // Option with shift on keys other than up and down only reduces KeepGuide, which restarts the
  // timer: keys at 1.5 s, still up at 3.4 s, hidden at 3.5 s.
  for (const Key key : {Key::left, Key::right, Key::enter, Key::space, Key::num2}) {
    EXPECT_EQ(reducedAfter(GuideTrigger{key, EventFlags::option | EventFlags::shift}),
              (Actions{KeepGuide{}}));
  }
  scheduler.advance(1.9);
  EXPECT_TRUE(guideIsUp());
  EXPECT_EQ(window->frame(), kPlace);
  EXPECT_EQ(workingGroup.groups.at(window->identity()), 1);
  EXPECT_TRUE(quickConfigShown.empty());
  scheduler.advance(0.1);
  EXPECT_FALSE(state().guideIsShow);
}

TEST_F(ShortcutsStoreTest, TheWorkingGroupModifierIsTheOneTheMaskNames) {
  // The mask names command and control together.
  workingGroupMask = EventFlags::command | EventFlags::control;
  const auto window = frontWindow();
  enterLayoutMode();
  // Command alone is only part of the mask, so this counts as a plain down and gives the bottom
  // half.
  press(Key::down, EventFlags::command);
  EXPECT_EQ(window->frame(), (Rect{0, 560, 1920, 520}));
  EXPECT_TRUE(workingGroup.groups.empty());

  // With every mask bit held, down moves the window from no group into group 0.
  press(Key::down, EventFlags::command | EventFlags::control);
  EXPECT_EQ(workingGroup.groupIndexOf(window->identity()), 0);
}

}  // namespace
}  // namespace tilora
