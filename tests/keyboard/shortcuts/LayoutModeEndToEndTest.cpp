/*
 * Runs layout mode end to end on the fixture. The recorded layout hotkey is pressed on the
 * simulated registrar, and guide keys move the frontmost window through the real layout store. The
 * tests check both the window's frame and the guide window's mask. Frames are worked out on the
 * fixture's 1920 × 1080 screen, whose visible frame is {0, 40, 1920, 1040}. The mask is the window
 * frame relative to that visible frame's top-left corner. Each press settles the main queue before
 * anything is checked.
 */
#include <gtest/gtest.h>

#include "keyboard/shortcuts/LayoutModeFixture.h"

namespace tilora {
namespace {

using testing::LayoutModeFixture;
using Key = GuideKeyCode;
using namespace ShortcutsActions;

// Layout mode from the layout hotkey to the guide hiding, on the simulated
// desktop: hotkeys fire through the registrar, windows move through the layout
// store, and the guide follows them.
class LayoutModeEndToEndTest : public LayoutModeFixture {
 protected:
  // Records the layout hotkey, brings a window to the front and presses the hotkey.
  SimDesktop::WindowPtr layoutModeOn(Rect frame = kPlace) {
    // Storing binding type 1 registers the chord; press returns how many registrations fired, so 1
    // means only the stored layout hotkey answered.
    send(UpdateShortcut{kLayoutChord, 1});
    auto window = frontWindow(frame);
    EXPECT_EQ(sim.hotkeys().press(kLayoutHotKey), 1);
    settle();
    return window;
  }

  // The window is at `frame` and the guide, still up, outlines it there.
  void expectOutlined(const SimDesktop::WindowPtr& window, Rect frame) {
    EXPECT_EQ(window->frame(), frame);
    ASSERT_TRUE(guideIsUp());
    EXPECT_EQ(guideWindow()->maskRect, outlineOf(window));
  }
};

TEST_F(LayoutModeEndToEndTest, LayoutHotkeyShowsTheGuideOverTheFrontmostWindowsScreen) {
  const auto window = layoutModeOn();
  ASSERT_TRUE(guideIsUp());
  EXPECT_EQ(guideWindow()->frame, primary->applicationFrame());
  // kPlace starts at y 200 on a visible frame that starts at y 40, so the mask sits at y 200 − 40
  // = 160 with the same size.
  EXPECT_EQ(guideWindow()->maskRect, (Rect{300, 160, 700, 500}));
  EXPECT_EQ(guideWindow()->timesBroughtToFront, 1);
  EXPECT_EQ(window->frame(), kPlace);
}

TEST_F(LayoutModeEndToEndTest, ArrowsStepTheWindowThroughHalvesAndQuarters) {
  const auto window = layoutModeOn();
  press(Key::right);
  expectOutlined(window, {960, 40, 960, 1040});
  // A second right on the right half maps to no mode, so the window stays where it is.
  press(Key::right);
  expectOutlined(window, {960, 40, 960, 1040});
  // Up from the right half gives the top-right quarter, 1040 / 2 = 520 high.
  press(Key::up);
  expectOutlined(window, {960, 40, 960, 520});
  press(Key::left);
  // Left from the top-right quarter widens it to the top half rather than jumping to the top-left
  // quarter.
  expectOutlined(window, {0, 40, 1920, 520});
  press(Key::down);
  expectOutlined(window, {0, 560, 1920, 520});
  press(Key::left);
  expectOutlined(window, {0, 560, 960, 520});
}

TEST_F(LayoutModeEndToEndTest, ShiftArrowsNudgeTheWindowByTenPoints) {
  const auto window = layoutModeOn();
  press(Key::left, EventFlags::shift);
  // Nudges start from kPlace: x 300 − 10 = 290; down then adds 10 to y.
  expectOutlined(window, {290, 200, 700, 500});
  press(Key::down, EventFlags::shift);
  expectOutlined(window, {290, 210, 700, 500});
  press(Key::right);
  expectOutlined(window, {960, 40, 960, 1040});
  press(Key::up, EventFlags::shift);
  // The nudge takes y from 40 to 30, above the visible frame's top edge; nothing holds the window
  // inside it here.
  expectOutlined(window, {960, 30, 960, 1040});
  press(Key::left, EventFlags::shift);
  expectOutlined(window, {950, 30, 960, 1040});
}

TEST_F(LayoutModeEndToEndTest, EnterMaximisesAndThenCentres) {
  const auto window = layoutModeOn();
  press(Key::left);
  press(Key::enter);
  expectOutlined(window, kVisible);
  press(Key::enter);
  // Centring halves the visible frame each way: x (1920 − 960) / 2 = 480, y 40 + (1040 − 520) / 2
  // = 300.
  expectOutlined(window, {480, 300, 960, 520});
  // A centred window does not fill its screen: the next Enter maximises again.
  press(Key::enter);
  expectOutlined(window, kVisible);
}

TEST_F(LayoutModeEndToEndTest, EnterCentresAWindowThatAlreadyFillsItsScreen) {
  // Width and height are each 4 points short of 1920 × 1040, under the five-point tolerance, so
  // with no latest mode Enter centres.
  const auto window = layoutModeOn({2, 42, 1916, 1036});
  press(Key::enter);
  expectOutlined(window, {480, 300, 960, 520});
}

TEST_F(LayoutModeEndToEndTest, EnterMaximisesAWindowFivePointsNarrowerThanItsScreen) {
  // 1920 − 1915 = 5 is not under the tolerance, so the window does not count as filling and Enter
  // maximises.
  const auto window = layoutModeOn({0, 40, 1915, 1040});
  press(Key::enter);
  expectOutlined(window, kVisible);
}

TEST_F(LayoutModeEndToEndTest, TabSendsTheWindowAndTheGuideToTheOtherScreen) {
  const auto side = addRightScreen();
  const auto window = layoutModeOn();
  press(Key::tab);
  EXPECT_EQ(frames.screenOfWindow(*window)->applicationFrame(), side->applicationFrame());
  ASSERT_TRUE(guideIsUp());
  EXPECT_EQ(guideWindow()->frame, side->applicationFrame());
  EXPECT_EQ(guideWindow()->maskRect, outlineOf(window));

  press(Key::tab);
  EXPECT_EQ(frames.screenOfWindow(*window)->applicationFrame(), primary->applicationFrame());
  EXPECT_EQ(guideWindow()->frame, primary->applicationFrame());
  EXPECT_EQ(guideWindow()->maskRect, outlineOf(window));
}

TEST_F(LayoutModeEndToEndTest, SpaceOpensQuickConfigForTheWindowAndLeavesLayoutMode) {
  const auto window = layoutModeOn();
  press(Key::space);
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_FALSE(guideWindow()->shown);
  ASSERT_EQ(quickConfigShown.size(), 1u);
  EXPECT_EQ(quickConfigShown.front(), window);
  EXPECT_EQ(window->frame(), kPlace);
}

TEST_F(LayoutModeEndToEndTest, EscLeavesLayoutModeAndLaterKeysMoveNothing) {
  const auto window = layoutModeOn();
  press(Key::right);
  press(Key::esc);
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_FALSE(guideWindow()->shown);
  // Hiding also resets the guide's mask to an empty rectangle.
  EXPECT_EQ(guide.state().maskRect, Rect{});

  // With the guide hidden, arrows reduce to nothing, so the window stays in the right half.
  press(Key::left);
  EXPECT_EQ(window->frame(), (Rect{960, 40, 960, 1040}));
}

TEST_F(LayoutModeEndToEndTest, GuideHidesTwoSecondsAfterTheLastKey) {
  const auto window = layoutModeOn();
  scheduler.advance(1.5);
  press(Key::right);
  scheduler.advance(1.5);
  press(Key::up);
  // The last key came at 3.0 s; at 4.9 s the two-second timer has not run out, and at 5.0 s it
  // has.
  scheduler.advance(1.9);
  EXPECT_TRUE(guideIsUp());
  scheduler.advance(0.1);
  EXPECT_FALSE(state().guideIsShow);
  EXPECT_FALSE(guideWindow()->shown);
  EXPECT_EQ(window->frame(), (Rect{960, 40, 960, 520}));

  // Layout mode starts afresh: no latest mode survives it.
  EXPECT_EQ(sim.hotkeys().press(kLayoutHotKey), 1);
  settle();
  // Had the top-right quarter survived, down would give the right half; starting afresh, it gives
  // the bottom half at y 40 + 520 = 560.
  press(Key::down);
  EXPECT_EQ(window->frame(), (Rect{0, 560, 1920, 520}));
}

}  // namespace
}  // namespace tilora
