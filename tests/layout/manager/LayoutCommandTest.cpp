/*
 * Drives layout commands through the fixture's manager. An editor window is opened at kPlace and
 * announced as front-most, a LayoutFrontmostWindow action is sent, and the main queue is settled.
 * The tests then check frames, full-screen state, frame-write and call counts, guide calls and
 * stored records. Together they cover queue timing, the absence of a front-most window,
 * full-screen transitions, rounding, minimum sizes, the guide and remembering.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/manager/LayoutManagerFixture.h"

namespace tilora {
namespace {

using testing::LayoutManagerFixture;
using Case = LayoutMode::Case;

const std::string kEditor = "org.example.Editor";
const Rect kPlace{300, 200, 700, 500};

// Layout commands act on the front-most window, on a later turn of the main queue.
class LayoutCommandTest : public LayoutManagerFixture {
 protected:
  // The front-most announcement is what gives a command its target; without it a command moves
  // nothing.
  SimDesktop::WindowPtr frontmost(WindowOptions options = {}) {
    auto window = open(sim.launchApplication(kEditor), "Notes", kPlace, options);
    manager.send(LayoutAction::FrontmostWindowChanged{window});
    return window;
  }

  SimDesktop::WindowPtr fullScreenFrontmost() {
    auto window = frontmost();
    sim.setFullscreen(window, true);
    // Settling delivers the full-screen change to the manager before any command is sent.
    settle();
    return window;
  }

  void command(LayoutMode mode) {
    manager.send(LayoutAction::LayoutFrontmostWindow{std::move(mode)});
    settle();
  }
};

TEST_F(LayoutCommandTest, CommandIsAppliedOnTheMainQueue) {
  const auto window = frontmost();
  manager.send(LayoutAction::LayoutFrontmostWindow{Case::leftHalf});
  // Before the main queue is settled the command has not run yet.
  EXPECT_EQ(window->frame(), kPlace);
  settle();
  EXPECT_EQ(window->frame(), (Rect{0, 40, 960, 1040}));
}

TEST_F(LayoutCommandTest, WithoutAFrontmostWindowNothingMoves) {
  const auto window = open(sim.launchApplication(kEditor), "Notes", kPlace);
  // Writes are counted before the command, so only writes made by the command would change the
  // count.
  const int writes = sim.frames().frameWrites(*window);
  command(Case::maximum);
  EXPECT_EQ(sim.frames().frameWrites(*window), writes);
}

TEST_F(LayoutCommandTest, MaximumTakesAFullScreenWindowOutOfFullScreen) {
  const auto window = fullScreenFrontmost();
  command(Case::maximum);
  EXPECT_FALSE(window->isFullscreen());
  EXPECT_EQ(window->frame(), kVisible);
}

TEST_F(LayoutCommandTest, FullscreenCommandOnAFullScreenWindowChangesNothing) {
  const auto window = fullScreenFrontmost();
  command(Case::fullscreen);
  EXPECT_TRUE(window->isFullscreen());
  // The command made no full-screen call of its own.
  EXPECT_EQ(sim.frames().callCount(FrameCall::setFullscreen), 0);

  sim.setFullscreen(window, false);
  settle();
  command(Case::fullscreen);
  EXPECT_TRUE(window->isFullscreen());
  // Full screen covers the whole 1920 × 1080 screen, bar included, not just the visible frame.
  EXPECT_EQ(window->frame(), (Rect{0, 0, 1920, 1080}));
}

TEST_F(LayoutCommandTest, FramesAreRoundedHalvesAwayFromZero) {
  const auto window = frontmost();
  command(LayoutMode(LayoutResult::framed({100.5, 40.5, 300.5, 200.49})));
  // Halves round away from zero, so 100.5, 40.5 and 300.5 become 101, 41 and 301, while 200.49
  // rounds down to 200.
  EXPECT_EQ(window->frame(), (Rect{101, 41, 301, 200}));
}

TEST_F(LayoutCommandTest, WindowWithAMinimumWidthIsPushedBackInside) {
  const auto window = frontmost({.minSize = {1500, 0}});
  command(Case::rightHalf);
  // The right half would start at x 960; stretched to its 1500-point minimum, the window is pushed
  // back so its right edge stays at 1920: 1920 − 1500 = 420.
  EXPECT_EQ(window->frame(), (Rect{420, 40, 1500, 1040}));
  command(Case::center);
  // Centred at half the visible height: x = (1920 − 1500) / 2 = 210 and y = 40 + (1040 − 520) / 2
  // = 300.
  EXPECT_EQ(window->frame(), (Rect{210, 300, 1500, 520})) << "centred, not pushed to the edge";
}

TEST_F(LayoutCommandTest, ShownGuideFollowsTheWindow) {
  const auto window = frontmost();
  command(Case::topLeft);
  EXPECT_TRUE(guide.shown.empty()) << "the guide is not on screen";

  // showGuide is only called while guideIsShow reports true.
  guide.isShown = true;
  command(Case::bottomRight);
  ASSERT_EQ(guide.shown.size(), 1u);
  EXPECT_EQ(guide.shown[0].screen, primary->applicationFrame());
  // The bottom-right quarter of the visible frame is 960 × 520.
  EXPECT_EQ(guide.shown[0].window, (Rect{960, 520, 960, 520}));
}

TEST_F(LayoutCommandTest, LaidOutWindowOfARememberedApplicationUpdatesItsRecord) {
  const auto window = frontmost();
  // The editor has no rule in this test, so its laid-out window is remembered as fractions: the
  // top half is {0, 0, 1, 0.5}.
  command(Case::topHalf);
  const auto records = recordsOf(kEditor);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ((Rect{records[0].x, records[0].y, records[0].w, records[0].h}), (Rect{0, 0, 1, 0.5}));
}

}  // namespace
}  // namespace tilora
