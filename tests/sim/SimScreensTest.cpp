/*
 * Tests how the simulated desktop reports screens. Native screens keep the root-window coordinates
 * they were added with. applicationFrame() shifts each screen's visible frame so that the primary
 * screen's origin becomes (0, 0). screenServices() lists native screens in the order they were
 * added, with a display number, UUID and localized name, and picks the main screen from the
 * focused window unless a test pins one. Tracked screens without a native screen, screen removal
 * and frame changes are also covered.
 */
#include <gtest/gtest.h>

#include "arch/TestScheduler.h"
#include "platform/Uuid.h"
#include "platform/sim/SimDesktop.h"

namespace tilora {
namespace {

class SimScreensTest : public ::testing::Test {
 protected:
  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  SimDesktop::ApplicationPtr app = desktop.launchApplication("org.example.Editor");
};

TEST_F(SimScreensTest, TallerScreenAboveThePrimaryHasNegativeProgramY) {
  // Root window: the 1440-high secondary on top, the primary below it.
  auto primary = desktop.addScreen(
      {.frame = {0, 1440, 1920, 1080}, .visibleFrame = Rect{0, 1472, 1920, 1048}});
  auto upper = desktop.addScreen({.frame = {0, 0, 2560, 1440}});

  // Program coordinates shift root coordinates by the primary screen's origin (0, 1440). The
  // visible frame's y of 1472 becomes 32, and the upper screen's y of 0 becomes -1440.
  EXPECT_EQ(primary->applicationFrame(), (Rect{0, 32, 1920, 1048}));
  EXPECT_EQ(upper->applicationFrame(), (Rect{0, -1440, 2560, 1440}));
  EXPECT_EQ(desktop.screenServices().screens()[1].frame, (Rect{0, 0, 2560, 1440}))
      << "native screens stay in root-window coordinates";

  // The window's program y of -1000 lies within the upper screen's program range of -1440 to 0, so
  // focusing it makes that screen main.
  auto window = desktop.openWindow(app, "Notes", {100, -1000, 800, 600});
  desktop.focus(window);
  EXPECT_EQ(desktop.screenServices().mainScreen()->id, upper->nativeScreen());
}

TEST_F(SimScreensTest, SideBySideScreensInTheSystemsOrder) {
  // Names given here come back as localizedName. The first screen added is listed first and acts
  // as the origin, so the right screen's program frame equals its root frame.
  auto left = desktop.addScreen({.frame = {0, 0, 1920, 1080}, .name = "Built-in Display"});
  auto right = desktop.addScreen({.frame = {1920, 0, 1280, 1024}, .name = "DELL U2720Q"});

  auto screens = desktop.screenServices().screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].id, left->nativeScreen());
  EXPECT_EQ(screens[0].localizedName, "Built-in Display");
  EXPECT_EQ(screens[1].localizedName, "DELL U2720Q");
  EXPECT_EQ(right->applicationFrame(), (Rect{1920, 0, 1280, 1024}));
}

TEST_F(SimScreensTest, DisplayIdentities) {
  auto numbered = desktop.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 7});
  auto given = desktop.addScreen({.frame = {1920, 0, 1920, 1080},
                                  .displayNumber = 8,
                                  .displayUuid = "1E6A3C2D-0B5F-4C1E-9A7D-3F2B8C4D5E6F"});
  auto anonymous = desktop.addScreen({.frame = {3840, 0, 1920, 1080}});

  auto screens = desktop.screenServices().screens();
  EXPECT_EQ(screens[0].displayNumber, 7u);
  // A screen given only a display number still gets a UUID that parses, and a screen added with
  // another number gets a different UUID.
  EXPECT_TRUE(Uuid::parse(screens[0].displayUuid)) << screens[0].displayUuid;
  // This fourth screen is added after screens was copied, so the indexes checked here are
  // unaffected.
  EXPECT_NE(screens[0].displayUuid, desktop.addScreen({.displayNumber = 9})->native()->displayUuid);
  EXPECT_EQ(screens[1].displayUuid, "1E6A3C2D-0B5F-4C1E-9A7D-3F2B8C4D5E6F");
  // With neither number nor UUID given, the number is absent, the UUID is empty and the name falls
  // back to "Display " followed by the screen id.
  EXPECT_EQ(screens[2].displayNumber, std::nullopt);
  EXPECT_EQ(screens[2].displayUuid, "");
  EXPECT_EQ(screens[2].localizedName, "Display " + std::to_string(screens[2].id));
  EXPECT_NE(numbered->nativeScreen(), given->nativeScreen());
  EXPECT_NE(given->nativeScreen(), anonymous->nativeScreen());
}

TEST_F(SimScreensTest, TrackedScreenWithoutANativeScreen) {
  desktop.addScreen({.frame = {0, 0, 1920, 1080}});
  auto tracked = desktop.addTrackedScreen({1920, 0, 1024, 768});

  // A tracked screen has a program frame but no native counterpart, so desktop.screens() counts it
  // and screenServices() does not.
  EXPECT_EQ(tracked->nativeScreen(), std::nullopt);
  EXPECT_EQ(tracked->applicationFrame(), (Rect{1920, 0, 1024, 768}));
  EXPECT_EQ(desktop.screens().size(), 2u);
  EXPECT_EQ(desktop.screenServices().screens().size(), 1u);
}

TEST_F(SimScreensTest, WindowsStayOnTheRootWindowWhenThePrimaryScreenGoes) {
  auto left = desktop.addScreen({.frame = {0, 0, 1920, 1080}});
  auto right = desktop.addScreen({.frame = {1920, 0, 1280, 1024}});
  auto window = desktop.openWindow(app, "Notes", {2000, 100, 800, 600});

  // Removing the first screen makes the right one the origin. Its root x of 1920 becomes 0, so the
  // window at root x 2000 reads as x 80, both on the window and through frames().
  desktop.removeScreen(*left->nativeScreen());

  EXPECT_EQ(right->applicationFrame(), (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(window->frame(), (Rect{80, 100, 800, 600}));
  EXPECT_EQ(desktop.frames().position(*window), (Point{80, 100}));
}

TEST_F(SimScreensTest, MainScreenFollowsTheFocusedWindowUnlessPinned) {
  auto left = desktop.addScreen({.frame = {0, 0, 1920, 1080}});
  auto right = desktop.addScreen({.frame = {1920, 0, 1280, 1024}});
  auto& services = desktop.screenServices();
  EXPECT_EQ(services.mainScreen(), std::nullopt) << "nothing is focused";

  // Mostly on the right screen, though its corner is on the left one.
  auto window = desktop.openWindow(app, "Notes", {1800, 100, 800, 600});
  desktop.focus(window);
  // The window spans x 1800 to 2600: 120 of its width is on the left screen and 480 on the right,
  // so the right screen, which holds most of it, is main.
  EXPECT_EQ(services.mainScreen()->id, right->nativeScreen());

  // Pinning overrides the focused window. Pinning nullopt reports no main screen, even though a
  // window is still focused.
  desktop.setMainScreen(left->nativeScreen());
  EXPECT_EQ(services.mainScreen()->id, left->nativeScreen());
  desktop.setMainScreen(std::nullopt);
  EXPECT_EQ(services.mainScreen(), std::nullopt);
}

TEST_F(SimScreensTest, ChangedScreenKeepsItsIdentityAndReportsTheNewFrames) {
  auto screen = desktop.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});

  // Changing a screen keeps its id and display number. With the origin still at (0, 0), the
  // application frame equals the new visible frame.
  desktop.changeScreen(*screen->nativeScreen(), {0, 0, 2560, 1440}, Rect{0, 25, 2560, 1415});

  auto native = desktop.screenServices().screens().at(0);
  EXPECT_EQ(native.id, screen->nativeScreen());
  EXPECT_EQ(native.displayNumber, 1u);
  EXPECT_EQ(native.visibleFrame, (Rect{0, 25, 2560, 1415}));
  EXPECT_EQ(screen->applicationFrame(), (Rect{0, 25, 2560, 1415}));
}

}  // namespace
}  // namespace tilora
