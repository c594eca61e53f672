/*
 * Tests the window frame service that the simulated desktop exposes through frames(). Reads and
 * writes of position, size, main status and full screen act on the simulated windows, sizes are
 * raised to each window's minimum, and closed windows are refused. Each call kind is counted,
 * including failed calls, and frame writes are also counted per window. setFailing makes a chosen
 * call kind fail without side effects. The fixture sets up one screen whose visible frame starts
 * 32 lower, one application, and a window with a 400 by 300 minimum.
 */
#include <gtest/gtest.h>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"
#include "support/ObservationLog.h"

namespace tilora {
namespace {

class SimWindowFramesTest : public ::testing::Test {
 protected:
  SimWindowFramesTest() {
    desktop.addScreen({.frame = {0, 0, 1920, 1080}, .visibleFrame = Rect{0, 32, 1920, 1048}});
    app = desktop.launchApplication("org.example.Editor");
    window = desktop.openWindow(app, "Notes", {100, 100, 800, 600}, {.minSize = {400, 300}});
  }

  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  SimWindowFrames& frames = desktop.frames();
  SimDesktop::ApplicationPtr app;
  SimDesktop::WindowPtr window;
};

TEST_F(SimWindowFramesTest, SizesBelowTheMinimumAreRaisedToIt) {
  struct Case {
    Size requested;
    Size expected;
  };
  // Each dimension is raised on its own. 200 by 200 becomes 400 by 300, 1000 by 100 keeps its
  // width and takes height 300, and the origin stays where it was requested.
  for (const auto& c : {Case{{200, 200}, {400, 300}}, Case{{1000, 100}, {1000, 300}},
                        Case{{300, 900}, {400, 900}}, Case{{500, 400}, {500, 400}}}) {
    EXPECT_TRUE(frames.setFrame(*window, Rect::from({100, 100}, c.requested)));
    EXPECT_EQ(frames.size(*window), c.expected);
    EXPECT_EQ(window->frame().origin(), (Point{100, 100}));
  }
  // Moves made through the desktop, and windows opened below their minimum, are raised in the same
  // way.
  desktop.moveWindow(window, {0, 0, 10, 10});
  EXPECT_EQ(window->frame(), (Rect{0, 0, 400, 300}));
  auto small = desktop.openWindow(app, "Small", {0, 0, 10, 10}, {.minSize = {50, 60}});
  EXPECT_EQ(small->frame().size(), (Size{50, 60}));
}

TEST_F(SimWindowFramesTest, ReadsFollowTheWindowAndWritesMoveIt) {
  EXPECT_EQ(frames.position(*window), (Point{100, 100}));
  EXPECT_EQ(frames.size(*window), (Size{800, 600}));

  // The frame is written as given, even with a negative x that lies left of the screen.
  EXPECT_TRUE(frames.setFrame(*window, {-50, 40, 700, 500}));

  EXPECT_EQ(window->frame(), (Rect{-50, 40, 700, 500}));
}

TEST_F(SimWindowFramesTest, ClosedWindowCanNeitherBeReadNorWritten) {
  desktop.closeWindow(window);

  EXPECT_FALSE(window->isValid());
  // Once the window is closed, reads give nullopt, every write returns false, and the last frame
  // stays as it was.
  EXPECT_EQ(frames.position(*window), std::nullopt);
  EXPECT_EQ(frames.size(*window), std::nullopt);
  EXPECT_FALSE(frames.setFrame(*window, {0, 0, 500, 500}));
  EXPECT_FALSE(frames.setMain(*window));
  EXPECT_FALSE(frames.setFullscreen(*window, true));
  EXPECT_EQ(window->frame(), (Rect{100, 100, 800, 600}));
}

TEST_F(SimWindowFramesTest, CountsCallsAndTheFrameWritesOfEachWindow) {
  auto other = desktop.openWindow(app, "Other", {0, 0, 500, 500});

  frames.position(*window);
  frames.setFrame(*window, {0, 0, 500, 500});
  frames.setFrame(*window, {0, 0, 500, 500});
  frames.setFrame(*other, {0, 0, 600, 600});

  // Counts are kept per call kind across all windows. The two identical setFrame calls on window
  // both count as frame writes.
  EXPECT_EQ(frames.callCount(FrameCall::position), 1);
  EXPECT_EQ(frames.callCount(FrameCall::setFrame), 3);
  EXPECT_EQ(frames.callCount(FrameCall::setMain), 0);
  EXPECT_EQ(frames.frameWrites(*window), 2) << "a write that changes nothing still counts";
  EXPECT_EQ(frames.frameWrites(*other), 1);
}

TEST_F(SimWindowFramesTest, FailingCallsChangeNothing) {
  auto other = desktop.openWindow(app, "Other", {0, 0, 500, 500});
  for (auto call : {FrameCall::position, FrameCall::size, FrameCall::setFrame, FrameCall::setMain,
                    FrameCall::setFullscreen}) {
    // Every call kind is set to fail here. setFailing with a false second argument clears one kind
    // again, as is done below.
    frames.setFailing(call);
  }

  EXPECT_EQ(frames.position(*window), std::nullopt);
  EXPECT_EQ(frames.size(*window), std::nullopt);
  EXPECT_FALSE(frames.setFrame(*window, {0, 0, 500, 500}));
  EXPECT_FALSE(frames.setMain(*other));
  EXPECT_FALSE(frames.setFullscreen(*window, true));

  EXPECT_EQ(window->frame(), (Rect{100, 100, 800, 600}));
  // The failed setMain leaves no application frontmost and keeps the app's main window unchanged.
  EXPECT_EQ(desktop.frontmostApplication(), nullptr);
  EXPECT_EQ(app->mainWindow(), window);
  EXPECT_FALSE(window->isFullscreen());
  EXPECT_EQ(frames.callCount(FrameCall::setMain), 1) << "failed calls are counted";

  frames.setFailing(FrameCall::setMain, false);
  EXPECT_TRUE(frames.setMain(*other));
  EXPECT_EQ(desktop.frontmostApplication(), app);
}

TEST_F(SimWindowFramesTest, ActivatingAWindowBringsItsApplicationForwardWithIt) {
  auto other = desktop.openWindow(app, "Other", {0, 0, 500, 500});
  scheduler.runUntilIdle();
  // Running the scheduler first delivers the notifications still pending from opening the window
  // before the log is attached.
  testing::ObservationLog log(desktop);

  // setMain also brings the app to the front. The log shows the frontmost change before the
  // main-window change.
  EXPECT_TRUE(frames.setMain(*other));
  EXPECT_EQ(app->mainWindow(), other);
  EXPECT_EQ(desktop.frontmostApplication(), app);
  scheduler.runUntilIdle();

  EXPECT_EQ(log.take(), (std::vector<std::string>{"frontmost", "main org.example.Editor"}));
}

TEST_F(SimWindowFramesTest, TerminatedApplicationCannotBeBroughtToTheFront) {
  desktop.terminate(app);
  // A terminated application cannot be made frontmost, so setMain fails.
  EXPECT_FALSE(frames.setMain(*window));
  EXPECT_EQ(desktop.frontmostApplication(), nullptr);
}

TEST_F(SimWindowFramesTest, FullScreenCoversTheScreenRefusesMovesAndRestores) {
  desktop.addScreen({.frame = {1920, 0, 1280, 1024}});
  // The window is moved onto the second screen, so full screen covers that screen's frame rather
  // than the first screen's.
  desktop.moveWindow(window, {2000, 100, 800, 600});

  EXPECT_TRUE(frames.setFullscreen(*window, true));
  EXPECT_TRUE(window->isFullscreen());
  EXPECT_EQ(window->frame(), (Rect{1920, 0, 1280, 1024}));
  // While the window is full screen, setFrame is refused and the frame stays. Leaving full screen
  // restores the frame the window had before entering it.
  EXPECT_FALSE(frames.setFrame(*window, {0, 0, 500, 500}));
  EXPECT_EQ(window->frame(), (Rect{1920, 0, 1280, 1024}));

  EXPECT_TRUE(frames.setFullscreen(*window, false));
  EXPECT_FALSE(window->isFullscreen());
  EXPECT_EQ(window->frame(), (Rect{2000, 100, 800, 600}));
}

TEST_F(SimWindowFramesTest, WindowOpenedInFullScreenLeavesItForItsOwnFrame) {
  // A window opened in full screen covers the whole screen frame rather than the visible frame.
  // Leaving full screen gives it the frame it was opened with.
  auto window = desktop.openWindow(app, "Film", {100, 100, 640, 480}, {.fullscreen = true});
  EXPECT_TRUE(window->isFullscreen());
  EXPECT_EQ(window->frame(), (Rect{0, 0, 1920, 1080}));

  desktop.setFullscreen(window, false);

  EXPECT_EQ(window->frame(), (Rect{100, 100, 640, 480}));
}

}  // namespace
}  // namespace tilora
