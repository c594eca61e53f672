/*
 * Tests of ScreenFrames over a simulated desktop. The fixture builds a test scheduler, the
 * simulation, a Desktop over its screen services, frame calls and observation state, then
 * ScreenFrames and one launched application. Tests add screens, open windows, and check the
 * coordinate flipping, the choice of a window's screen with its fallback to the main screen,
 * screen identities and order, and frames read back relative to a visible frame. They also check
 * how a target frame is applied, with a second write that pulls a window that refused it inside
 * the visible frame, the layouts built from stored records and rules, and raising a window. Frame
 * calls can be made to fail so that the fallback paths run.
 */
#include "layout/ScreenFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arch/DebugLog.h"
#include "arch/TestScheduler.h"
#include "layout/LayoutGeometry.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimObservationState.h"

namespace tilora {
namespace {

class ScreenFramesTest : public ::testing::Test {
 protected:
  // Opens a window of the one fixture application; a minimum size makes the window refuse smaller
  // frames.
  SimDesktop::WindowPtr open(Rect frame, Size minSize = {}) {
    return sim.openWindow(app, "Notes", frame, {.minSize = minSize});
  }

  // Members initialise in declaration order, so each one depends only on those above it: sim on
  // scheduler, desktop on sim, frames on desktop.
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Desktop desktop{sim.screenServices(), sim.frames(), scheduler,
                  std::make_shared<SimObservationState>(sim)};
  ScreenFrames frames{desktop};
  SimDesktop::ApplicationPtr app = sim.launchApplication("org.example.Editor");
};

TEST_F(ScreenFramesTest, TallerScreenAboveThePrimaryHasANegativeY) {
  // Root window: the 1440-high secondary on top, the primary below it.
  auto primary = sim.addScreen({.frame = {0, 1440, 1920, 1080},
                                .visibleFrame = Rect{0, 1472, 1920, 1048},
                                .name = "Built-in Display"});
  auto upper = sim.addScreen({.frame = {0, 0, 2560, 1440}, .name = "DELL U2720Q"});
  const auto natives = sim.nativeScreens();

  // The primary's origin becomes (0, 0), so its visible frame, 32 below its top, starts at y 32.
  // The 1440-high screen above it ends at 0 and starts at −1440.
  EXPECT_EQ(frames.flippedRect(natives[0].frame), (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(frames.flippedRect(natives[0].visibleFrame), (Rect{0, 32, 1920, 1048}));
  EXPECT_EQ(frames.flippedRect(natives[1].frame), (Rect{0, -1440, 2560, 1440}));

  const auto snapshot = frames.screenSnapshot();
  // A screen added without a visible frame reports its full frame here.
  EXPECT_EQ(snapshot.screens, (std::vector<ScreenArea>{{"Built-in Display", {0, 32, 1920, 1048}},
                                                       {"DELL U2720Q", {0, -1440, 2560, 1440}}}));
  EXPECT_EQ(snapshot.trackedScreenCount, 2u);

  // Windows are opened in the flipped coordinates, so y −1000 lies on the upper screen.
  EXPECT_EQ(frames.screenOfWindow(*open({100, -1000, 800, 600})), upper);
  EXPECT_EQ(frames.screenOfWindow(*open({100, 0, 800, 600})), primary);
}

TEST_F(ScreenFramesTest, ScreenOfWindowHoldsMostOfItElseTheMainScreen) {
  auto left = sim.addScreen({.frame = {0, 0, 1920, 1080}});
  auto right = sim.addScreen({.frame = {1920, 0, 1280, 1024}});
  auto below = sim.addScreen({.frame = {0, 1080, 1920, 1080}});
  sim.setMainScreen(right->nativeScreen());
  struct Row {
    const char* name;
    Rect frame;
    std::shared_ptr<SimScreen> expected;
  };
  // The screen with the largest overlap wins. At x 1891, only 29 points of 710 lie on the left
  // screen, so the right one wins. An 800-wide window at 1520 has 400 on each side, and the tie
  // goes to the first screen. Windows that overlap no screen, past the right edge or under the
  // shorter right screen, get the main screen, which is the right one here.
  const Row rows[] = {
      {"CornerOnTheLeftMostOnTheRight", {1891, 100, 710, 400}, right},
      {"CornerAndMostOnTheLeft", {1500, 100, 710, 400}, left},
      {"HalfAndHalfTakesTheFirst", {1520, 100, 800, 600}, left},
      {"LeftEdgeOfTheRightScreen", {1920, 100, 800, 600}, right},
      {"TopLeftCornerOfThePrimary", {0, 0, 800, 600}, left},
      {"CornerOnTheLeftMostBelow", {100, 900, 800, 600}, below},
      {"CornerAboveEveryScreen", {300, -20, 800, 600}, left},
      {"CornerLeftOfEveryScreen", {-1, 500, 800, 600}, left},
      {"RightOfEveryScreen", {3200, 0, 800, 600}, right},
      {"UnderTheRightScreen", {2000, 1024, 800, 600}, right},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(frames.screenOfWindow(*open(row.frame)), row.expected);
  }
}

TEST_F(ScreenFramesTest, AnEmptyWindowBelongsToTheScreenHoldingItsCentre) {
  auto left = sim.addScreen({.frame = {0, 0, 1920, 1080}});
  auto right = sim.addScreen({.frame = {1920, 0, 1280, 1024}});
  sim.setMainScreen(right->nativeScreen());

  // A zero-sized window at x 1900 has its centre inside the left screen, and x 1920 counts for the
  // right screen, whose left edge is included.
  EXPECT_EQ(frames.screenOfWindow(*open({1900, 100, 0, 0})), left);
  EXPECT_EQ(frames.screenOfWindow(*open({1920, 100, 0, 0})), right) << "the left edge is inside";
  EXPECT_EQ(frames.screenOfWindow(*open({100, 1500, 0, 0})), right) << "on none: the main screen";
}

TEST_F(ScreenFramesTest, NoScreenOfWindowWithoutPositionMainScreenOrObservation) {
  auto screen = sim.addScreen({.frame = {0, 0, 1920, 1080}});
  const auto onScreen = open({100, 100, 800, 600});
  const auto offScreen = open({-900, 100, 800, 600});
  sim.setMainScreen(std::nullopt);

  EXPECT_EQ(frames.screenOfWindow(*onScreen), screen);
  // With no main screen set, a window that overlaps no screen has no screen at all.
  EXPECT_EQ(frames.screenOfWindow(*offScreen), nullptr);

  sim.frames().setFailing(FrameCall::position);
  // A failing position read, or a missing observation state, leaves no screen even for a window
  // that lies on one.
  EXPECT_EQ(frames.screenOfWindow(*onScreen), nullptr);
  sim.frames().setFailing(FrameCall::position, false);

  desktop.observation = nullptr;
  EXPECT_EQ(frames.screenOfWindow(*onScreen), nullptr);
}

TEST_F(ScreenFramesTest, IdentitiesAndTheScreenOrder) {
  sim.addScreen({.frame = {0, 0, 1920, 1080}, .name = "Built-in Display", .displayNumber = 1});
  auto second = sim.addScreen({.frame = {1920, 0, 1920, 1080},
                               .displayNumber = 2,
                               .displayUuid = "1E6A3C2D-0B5F-4C1E-9A7D-3F2B8C4D5E6F"});
  auto anonymous = sim.addScreen({.frame = {3840, 0, 1920, 1080}});
  auto tracked = sim.addTrackedScreen({5760, 0, 1024, 768});
  const auto natives = sim.nativeScreens();

  // Only a screen given a display UUID has an identity; one without it and a tracked screen both
  // give none.
  EXPECT_EQ(ScreenFrames::screenIdentity(natives[1]), "1E6A3C2D-0B5F-4C1E-9A7D-3F2B8C4D5E6F");
  EXPECT_EQ(ScreenFrames::screenIdentity(natives[2]), std::nullopt);
  EXPECT_EQ(frames.screenIdentity(*second), "1E6A3C2D-0B5F-4C1E-9A7D-3F2B8C4D5E6F");
  EXPECT_EQ(frames.screenIdentity(*anonymous), std::nullopt);
  EXPECT_EQ(frames.screenIdentity(*tracked), std::nullopt);
  EXPECT_EQ(ScreenFrames::screenDisplayName(natives[0]), "Built-in Display");

  EXPECT_EQ(frames.screenWithIdentity("1E6A3C2D-0B5F-4C1E-9A7D-3F2B8C4D5E6F"), natives[1]);
  // The lookup is an exact, case-sensitive comparison, and an empty string matches no screen.
  EXPECT_EQ(frames.screenWithIdentity("1e6a3c2d-0b5f-4c1e-9a7d-3f2b8c4d5e6f"), std::nullopt);
  EXPECT_EQ(frames.screenWithIdentity(""), std::nullopt) << "not even a screen without identity";

  // The order is the order the screens were added, and the last wraps to the first; a screen that
  // has been removed has no next screen.
  EXPECT_EQ(frames.nextScreen(natives[0]), natives[1]);
  EXPECT_EQ(frames.nextScreen(natives[2]), natives[0]);
  sim.removeScreen(natives[1].id);
  EXPECT_EQ(frames.nextScreen(natives[1]), std::nullopt);
}

class WindowFramesOnOneScreenTest : public ScreenFramesTest {
 protected:
  WindowFramesOnOneScreenTest() {
    screen = sim.addScreen({.frame = {0, 0, 1920, 1080}, .visibleFrame = Rect{0, 32, 1920, 1048}});
    sim.setMainScreen(screen->nativeScreen());
  }

  std::shared_ptr<SimScreen> screen;
};

TEST_F(WindowFramesOnOneScreenTest, FramesRelativeToTheVisibleFrame) {
  const auto window = open({480, 294, 960, 524});

  EXPECT_EQ(frames.windowFrame(*window), (Rect{480, 294, 960, 524}));
  // Relative to the visible frame: 480 / 1920 = 0.25 and (294 − 32) / 1048 = 0.25. The in-screen
  // frame subtracts only the visible origin, so 294 becomes 262.
  EXPECT_EQ(frames.windowRelativeFrame(*window), (Rect{0.25, 0.25, 0.5, 0.5}));
  EXPECT_EQ(frames.windowFrameInScreen(*window), (Rect{480, 262, 960, 524}));
  EXPECT_EQ(frames.windowScreenVisibleFrame(*window), (Rect{0, 32, 1920, 1048}));
}

TEST_F(WindowFramesOnOneScreenTest, FallsBackToTheObservedFrameAndTheMainScreen) {
  const auto window = open({480, 294, 960, 524});
  sim.frames().setFailing(FrameCall::size);

  // When the size read fails, the frame comes from the observed window, and the in-screen frame
  // keeps that global frame unchanged.
  EXPECT_EQ(frames.windowFrame(*window), window->frame());
  EXPECT_EQ(frames.windowFrameInScreen(*window), (Rect{480, 294, 960, 524})) << "not relative";

  sim.frames().setFailing(FrameCall::position);
  // With position failing too, the frame is measured against itself, while the visible frame still
  // comes from the main screen, and is empty once there is none.
  EXPECT_EQ(frames.windowRelativeFrame(*window), (Rect{0, 0, 1, 1})) << "relative to itself";
  EXPECT_EQ(frames.windowScreenVisibleFrame(*window), (Rect{0, 32, 1920, 1048}));
  sim.setMainScreen(std::nullopt);
  EXPECT_EQ(frames.windowScreenVisibleFrame(*window), Rect{});
}

TEST_F(WindowFramesOnOneScreenTest, NoWriteWhenTheWindowIsAlreadyThere) {
  const Rect target{0, 32, 960, 1048};
  const auto window = open(target);

  // When the window already has the target frame, nothing is written.
  EXPECT_EQ(frames.applyWindowFrame(target, *window), target);
  EXPECT_EQ(sim.frames().frameWrites(*window), 0);
}

TEST_F(WindowFramesOnOneScreenTest, WindowThatTakesTheTargetStaysThere) {
  const auto window = open({100, 100, 400, 300});
  const Rect target{960, 32, 960, 1048};

  EXPECT_EQ(frames.applyWindowFrame(target, *window), target);
  EXPECT_EQ(window->frame(), target);
  EXPECT_EQ(sim.frames().frameWrites(*window), 1) << "one frame request";
}

TEST_F(WindowFramesOnOneScreenTest, WindowThatRefusesTheTargetIsPulledInsideTheVisibleFrame) {
  struct Row {
    const char* name;
    Rect target;
    Size minSize;
    Rect expected;
  };
  // Each refusing window grows to its minimum size and is then moved. A 960 target at 480 is
  // centred, so a 1600-wide window is re-centred at (1920 − 1600) / 2 = 160. At 482.5 it no longer
  // counts as centred, and it is only pushed left to 1920 − 1600 = 320. Heights behave the same
  // way: a 1000-high window is centred at 32 + 24 = 56, and one reaching 1200 is pushed up to 1080
  // − 600 = 480.
  const Row rows[] = {
      {"PushedLeftToTheRightEdge", {960, 32, 960, 1048}, {1200, 0}, {720, 32, 1200, 1048}},
      {"CentredLayoutCentred", {480, 294, 960, 524}, {1600, 0}, {160, 294, 1600, 524}},
      {"WithinTheTolerance", {482, 296, 964, 528}, {1600, 0}, {160, 296, 1600, 528}},
      {"ToleranceIsStrict", {482.5, 294, 960, 524}, {1600, 0}, {320, 294, 1600, 524}},
      {"CentredVertically", {480, 294, 960, 524}, {0, 1000}, {480, 56, 960, 1000}},
      {"PushedUpToTheBottomEdge", {0, 600, 960, 524}, {0, 600}, {0, 480, 960, 600}},
      {"LeftOfTheVisibleFrame", {-100, 100, 800, 600}, {900, 0}, {0, 100, 900, 600}},
      {"AboveTheVisibleFrame", {100, 10, 800, 600}, {0, 700}, {100, 32, 800, 700}},
      {"InsideKeepsItsPlace", {100, 100, 800, 600}, {900, 700}, {100, 100, 900, 700}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh window per row keeps the write count of each row at exactly two.
    const auto window = open({0, 32, 300, 200}, row.minSize);
    EXPECT_EQ(frames.applyWindowFrame(row.target, *window), row.expected);
    EXPECT_EQ(window->frame(), row.expected);
    EXPECT_EQ(sim.frames().frameWrites(*window), 2) << "the target, then the pull";
  }
}

TEST_F(WindowFramesOnOneScreenTest, TargetOffTheVisibleFrameIsKeptWhenTheWindowTakesIt) {
  const auto window = open({100, 100, 400, 300});
  const Rect target{1830, 100, 400, 300};  // what moveRight gives past the edge

  EXPECT_EQ(frames.applyWindowFrame(target, *window), target);
  EXPECT_EQ(window->frame(), target);
}

TEST_F(WindowFramesOnOneScreenTest, ReturnsWhereTheWindowIsWhenItsScreenIsUnknown) {
  const auto window = open({100, 100, 400, 300}, {500, 0});
  sim.setMainScreen(std::nullopt);

  // With no screen for the window, the minimum width of 500 is reported but not corrected, and the
  // window is left off-screen.
  EXPECT_EQ(frames.applyWindowFrame({-900, 100, 400, 300}, *window), (Rect{-900, 100, 500, 300}));
  EXPECT_EQ(sim.frames().frameWrites(*window), 1) << "no correction without a screen";
}

TEST_F(WindowFramesOnOneScreenTest, FrameOfARememberedLayoutOnItsOwnScreen) {
  auto second = sim.addScreen({.frame = {1920, 0, 1280, 1024}, .displayNumber = 2});
  const auto window = open({100, 100, 400, 300});
  LayoutMirror remembered{.id = RecordId("store", Entity::layout, 3),
                          .w = 0.5,
                          .h = 0.25,
                          .x = 0.25,
                          .y = 0.5,
                          .isFullscreen = false,
                          .monitors = *frames.screenIdentity(*second)};

  auto operation = operationForLayout(frames, remembered, window);
  EXPECT_EQ(operation.window, window);
  // The stored fractions land on the named second screen, which has no separate visible frame:
  // 1920 + 0.25 × 1280 = 2240, 0.5 × 1024 = 512, and a size of 640 × 256.
  EXPECT_EQ(operation.layout.frame(), (Rect{2240, 512, 640, 256}));
  EXPECT_EQ(operation.layout.originLayoutID, remembered.id);

  remembered.monitors = "6F3B2C1A-0000-4000-8000-000000000000";
  remembered.isFullscreen = true;
  operation = operationForLayout(frames, remembered, window);
  // An identity matching no connected screen falls back to the window's screen: 32 + 0.5 × 1048 =
  // 556 and 0.25 × 1048 = 262. The fullscreen flag is carried over.
  EXPECT_EQ(operation.layout.frame(), (Rect{480, 556, 960, 262})) << "the window's own screen";
  EXPECT_TRUE(operation.layout.isFullscreen);
}

TEST_F(WindowFramesOnOneScreenTest, RuleOnTheWindowsScreenUnlessItNamesAnother) {
  sim.addScreen({.frame = {1920, 0, 1280, 1024}, .name = "DELL U2720Q"});
  const auto window = open({2000, 100, 400, 300});
  // Two columns and one row, with bit 0 set, which selects the right half.
  RuleMirror rule{.column = 1, .row = 0, .mode = 0, .value = 0b01};

  auto result = layoutResultForRule(frames, frames.screenOfWindow(*window), 0, rule);
  // The right half of the 1280-wide second screen starts at 1920 + 640 = 2560.
  EXPECT_EQ(result->frame(), (Rect{2560, 0, 640, 1024}));

  rule.monitors = "Display 1";
  result = layoutResultForRule(frames, frames.screenOfWindow(*window), 0, rule);
  // The name "Display 1" picks the first screen, whose right half is 960 wide, below the visible
  // frame's 32-point top.
  EXPECT_EQ(result->frame(), (Rect{960, 32, 960, 1048}));

  rule.monitors = "";
  result = layoutResultForRule(frames, nullptr, 0, rule);
  EXPECT_EQ(result->frame(), (Rect{960, 32, 960, 1048})) << "the first screen";
}

class RaiseWindowTest : public ScreenFramesTest {
 protected:
  RaiseWindowTest() {
    sim.addScreen({.frame = {0, 0, 1920, 1080}});
    other = sim.launchApplication("org.example.Terminal");
    // Another application's window has focus first, so raising has to bring this application to
    // the front.
    sim.focus(sim.openWindow(other, "Shell", {0, 0, 800, 600}));
    first = open({100, 100, 800, 600});
    second = open({200, 200, 800, 600});
  }

  SimDesktop::ApplicationPtr other;
  SimDesktop::WindowPtr first;
  SimDesktop::WindowPtr second;
};

TEST_F(RaiseWindowTest, OnlyTheWantedWindowIsActivatedAtOnce) {
  // The first window opened becomes the main window of the application.
  ASSERT_EQ(app->mainWindow(), first);

  EXPECT_TRUE(frames.raiseWindow(second));

  EXPECT_EQ(sim.frontmostApplication(), app);
  EXPECT_EQ(app->mainWindow(), second);
  // Exactly one setMain call is made, and advancing the scheduler adds none, so no delayed second
  // activation follows.
  EXPECT_EQ(sim.frames().callCount(FrameCall::setMain), 1) << "one activation, of that window";
  scheduler.advance(1);
  EXPECT_EQ(sim.frames().callCount(FrameCall::setMain), 1);
}

TEST_F(RaiseWindowTest, NothingChangesWhenTheWindowCannotBeActivated) {
  sim.frames().setFailing(FrameCall::setMain);

  // A failing setMain makes raiseWindow return false, and the front application and main window
  // stay as they were even after scheduled work runs.
  EXPECT_FALSE(frames.raiseWindow(second));
  scheduler.advance(1);
  EXPECT_EQ(sim.frontmostApplication(), other);
  EXPECT_EQ(app->mainWindow(), first);
}

TEST_F(RaiseWindowTest, ByIdentityAmongTheKnownWindowsAndLogsAFailedRaise) {
  std::vector<std::string> lines;
  setDebugLogEnabled(true);
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });

  // An identity matching no known window makes no call and writes no log line.
  frames.raiseWindowWithIdentity(Uuid::random());
  EXPECT_EQ(sim.frames().callCount(FrameCall::setMain), 0);

  frames.raiseWindowWithIdentity(second->identity());
  EXPECT_EQ(sim.frontmostApplication(), app);
  EXPECT_EQ(app->mainWindow(), second);
  EXPECT_TRUE(lines.empty());

  sim.frames().setFailing(FrameCall::setMain);
  frames.raiseWindowWithIdentity(first->identity());
  ASSERT_EQ(lines.size(), 1u);
  // A failed raise logs one line naming the window's identity.
  EXPECT_EQ(lines[0],
            "frontmost window failed. valid: true, window: " + first->identity().toString());

  // Logging is global, so the sink and the switch are restored for the tests that follow.
  setDebugLogSink({});
  setDebugLogEnabled(false);
}

}  // namespace
}  // namespace tilora
