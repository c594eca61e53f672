/*
 * Tests SimDesktop, a simulated desktop driven by a TestScheduler: its calls change state at once,
 * but events reach subscribers only when the scheduler runs. ObservationLog subscribes on
 * construction and records each event as a text line or a frame change. The cases cover event
 * order, changes that change nothing, frames the program writes, frontmost and main-window
 * bookkeeping, spaces, screens and the initialize handshake.
 */
#include <gtest/gtest.h>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"
#include "support/ObservationLog.h"

namespace tilora {
namespace {

using Lines = std::vector<std::string>;

class SimDesktopEventsTest : public ::testing::Test {
 protected:
  // Every test starts with one 1920 x 1080 screen.
  SimDesktopEventsTest() { desktop.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1}); }

  TestScheduler scheduler;
  // Declared after the scheduler, so it is constructed once the scheduler exists.
  SimDesktop desktop{scheduler};
};

TEST_F(SimDesktopEventsTest, EventsArriveOnALaterTurnInTheOrderOfTheChanges) {
  testing::ObservationLog log(desktop);
  auto app = desktop.launchApplication("org.example.Editor");
  auto window = desktop.openWindow(app, "Notes", {10, 10, 400, 300});
  desktop.moveWindow(window, {50, 60, 400, 300});
  desktop.setTitle(window, "Notes 2");
  desktop.closeWindow(window);

  // Opening and then closing the only window each change the application's main window, hence a
  // main line after created and another after destroyed.
  EXPECT_TRUE(log.take().empty());
  scheduler.runUntilIdle();
  // An event carries the window itself, so a handler reads it as it is now.
  EXPECT_EQ(log.take(), (Lines{"launched external org.example.Editor", "created external Notes 2",
                               "main org.example.Editor", "frame external Notes 2", "title Notes 2",
                               "destroyed external Notes 2", "main org.example.Editor"}));
}

TEST_F(SimDesktopEventsTest, ProgramFrameWritesAreNotExternalAndCarryBothFrames) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto window = desktop.openWindow(app, "Notes", {10, 10, 400, 300});
  scheduler.runUntilIdle();
  testing::ObservationLog log(desktop);

  // A frame written through frames() is the program's own write. Its change is not external and
  // carries the frame it replaced.
  desktop.frames().setFrame(*window, {100, 200, 400, 300});
  desktop.moveWindow(window, {0, 0, 500, 500});
  scheduler.runUntilIdle();

  ASSERT_EQ(log.frameChanges().size(), 2u);
  EXPECT_FALSE(log.frameChanges()[0].external);
  EXPECT_EQ(log.frameChanges()[0].oldFrame, (Rect{10, 10, 400, 300}));
  EXPECT_EQ(log.frameChanges()[0].newFrame, (Rect{100, 200, 400, 300}));
  EXPECT_TRUE(log.frameChanges()[1].external);
  EXPECT_EQ(log.frameChanges()[1].newFrame, (Rect{0, 0, 500, 500}));
}

TEST_F(SimDesktopEventsTest, ChangesThatChangeNothingAreNotAnnounced) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto window = desktop.openWindow(app, "Notes", {10, 10, 400, 300});
  desktop.focus(window);
  scheduler.runUntilIdle();
  testing::ObservationLog log(desktop);

  // Each call sets a value already held, including the current space.
  desktop.moveWindow(window, {10, 10, 400, 300});
  desktop.frames().setFrame(*window, {10, 10, 400, 300});
  desktop.setTitle(window, "Notes");
  desktop.focus(window);
  desktop.switchSpace(desktop.currentSpace());
  scheduler.runUntilIdle();

  EXPECT_TRUE(log.take().empty());
}

TEST_F(SimDesktopEventsTest, EverySubscriberSeesTheChangesMadeAfterItSubscribed) {
  testing::ObservationLog early(desktop);
  auto app = desktop.launchApplication("org.example.Editor");
  // The launch's event is still undelivered when late subscribes, yet late never sees it. An event
  // goes only to those subscribed when the change was made.
  testing::ObservationLog late(desktop);
  desktop.openWindow(app, "Notes", {0, 0, 100, 100});
  scheduler.runUntilIdle();

  EXPECT_EQ(early.take(), (Lines{"launched external org.example.Editor", "created external Notes",
                                 "main org.example.Editor"}));
  EXPECT_EQ(late.take(), (Lines{"created external Notes", "main org.example.Editor"}));
}

TEST_F(SimDesktopEventsTest, TerminatingDestroysEveryWindowThenTheApplication) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto first = desktop.openWindow(app, "One", {0, 0, 100, 100});
  auto second = desktop.openWindow(app, "Two", {0, 0, 100, 100});
  desktop.focus(second);
  scheduler.runUntilIdle();
  testing::ObservationLog log(desktop);

  desktop.terminate(app);
  scheduler.runUntilIdle();

  // Windows are destroyed in the order they were opened, then the application ends, and the
  // frontmost application becomes none.
  EXPECT_EQ(log.take(), (Lines{"destroyed external One", "destroyed external Two",
                               "terminated org.example.Editor", "frontmost"}));
  EXPECT_FALSE(first->isValid());
  EXPECT_FALSE(second->isValid());
  EXPECT_EQ(app->windows().size(), 2u) << "a quit application still lists the windows it had";
  EXPECT_EQ(app->mainWindow(), nullptr);
  EXPECT_TRUE(desktop.knownWindows().empty());
  EXPECT_EQ(desktop.frontmostApplication(), nullptr);
  EXPECT_TRUE(desktop.runningApplications().empty());
}

TEST_F(SimDesktopEventsTest, ApplicationWithoutBundleIdentifier) {
  // Launching with no bundle ID leaves it empty rather than filling one in.
  auto app = desktop.launchApplication(std::nullopt);
  EXPECT_EQ(app->bundleIdentifier(), std::nullopt);
}

TEST_F(SimDesktopEventsTest, FocusActivatesTheApplicationAndMakesTheWindowMain) {
  auto editor = desktop.launchApplication("org.example.Editor");
  auto viewer = desktop.launchApplication("org.example.Viewer");
  auto notes = desktop.openWindow(editor, "Notes", {0, 0, 100, 100});
  auto draft = desktop.openWindow(editor, "Draft", {0, 0, 100, 100});
  auto photo = desktop.openWindow(viewer, "Photo", {0, 0, 100, 100});
  scheduler.runUntilIdle();
  testing::ObservationLog log(desktop);

  desktop.focus(draft);
  desktop.focus(photo);
  scheduler.runUntilIdle();

  // Focusing draft activates its application and makes draft main. Focusing photo changes only the
  // frontmost application.
  EXPECT_EQ(log.take(), (Lines{"frontmost", "main org.example.Editor", "frontmost"}));
  EXPECT_EQ(desktop.frontmostApplication(), viewer);
  EXPECT_EQ(editor->mainWindow(), draft);
  EXPECT_EQ(editor->windows(), (std::vector<WindowRef>{notes, draft}));

  desktop.activate(editor);
  scheduler.runUntilIdle();
  EXPECT_EQ(log.take(), (Lines{"frontmost"}));
  EXPECT_EQ(editor->mainWindow(), draft) << "activating keeps the application's main window";
}

TEST_F(SimDesktopEventsTest, NewWindowTakesFocusOnlyInTheFrontmostApplication) {
  auto editor = desktop.launchApplication("org.example.Editor");
  auto viewer = desktop.launchApplication("org.example.Viewer");
  auto notes = desktop.openWindow(editor, "Notes", {0, 0, 100, 100});
  auto photo = desktop.openWindow(viewer, "Photo", {0, 0, 100, 100});
  desktop.focus(notes);

  // The editor is frontmost after notes was focused, so draft becomes its main window. Album,
  // opened in the background viewer, does not.
  auto draft = desktop.openWindow(editor, "Draft", {0, 0, 100, 100});
  desktop.openWindow(viewer, "Album", {0, 0, 100, 100});

  EXPECT_EQ(editor->mainWindow(), draft);
  EXPECT_EQ(viewer->mainWindow(), photo);
}

TEST_F(SimDesktopEventsTest, ClosingTheMainWindowHandsMainToThePreviouslyFocusedOne) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto notes = desktop.openWindow(app, "Notes", {0, 0, 100, 100});
  auto draft = desktop.openWindow(app, "Draft", {0, 0, 100, 100});
  auto memo = desktop.openWindow(app, "Memo", {0, 0, 100, 100});
  desktop.focus(draft);
  desktop.focus(memo);

  // Main goes back through the focus order: from memo to draft, then to notes, the one window
  // left.
  desktop.closeWindow(memo);
  EXPECT_EQ(app->mainWindow(), draft);
  desktop.closeWindow(draft);
  EXPECT_EQ(app->mainWindow(), notes);
  EXPECT_EQ(app->windows(), (std::vector<WindowRef>{notes}));
}

TEST_F(SimDesktopEventsTest, ScreenChangesAnnounceANewLayout) {
  testing::ObservationLog log(desktop);
  // A screen added without a display number still gets a native screen id, which it is changed and
  // removed by.
  auto second = desktop.addScreen({.frame = {1920, 0, 1280, 1024}});
  desktop.changeScreen(second->nativeScreen().value(), {1920, 0, 1600, 900});
  desktop.removeScreen(second->nativeScreen().value());
  // Removing a screen number that does not exist announces nothing, so three real changes give
  // three lines.
  desktop.removeScreen(999);
  scheduler.runUntilIdle();

  EXPECT_EQ(log.take(), (Lines{"screens", "screens", "screens"}));
}

TEST_F(SimDesktopEventsTest, WindowsOnAnotherSpaceBecomeKnownWhenItIsSwitchedTo) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto here = desktop.openWindow(app, "Here", {0, 0, 100, 100});
  // Opened on space 2, this window is neither known nor listed by its application until that space
  // is shown.
  auto there = desktop.openWindow(app, "There", {0, 0, 100, 100}, {.space = 2});
  scheduler.runUntilIdle();
  testing::ObservationLog log(desktop);
  EXPECT_EQ(desktop.knownWindows(), (std::vector<SimDesktop::WindowPtr>{here}));
  EXPECT_EQ(app->windows().size(), 1u);

  desktop.switchSpace(2);
  // Switching back keeps the window known.
  desktop.switchSpace(1);
  scheduler.runUntilIdle();

  EXPECT_EQ(log.take(), (Lines{"space", "space"}));
  EXPECT_EQ(desktop.knownWindows(), (std::vector<SimDesktop::WindowPtr>{here, there}));
  EXPECT_EQ(app->windows().size(), 2u);
}

TEST_F(SimDesktopEventsTest, FocusingAWindowOnAnotherSpaceSwitchesThere) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto there = desktop.openWindow(app, "There", {0, 0, 100, 100}, {.space = 3});

  // Focusing switches the space at once, without the scheduler running.
  desktop.focus(there);

  EXPECT_EQ(desktop.currentSpace(), 3);
  EXPECT_EQ(app->mainWindow(), there);
}

TEST_F(SimDesktopEventsTest, InitializeReportsTheStateOnALaterTurn) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto window = desktop.openWindow(app, "Notes", {0, 0, 100, 100});
  desktop.focus(window);
  std::optional<WindowObservation::Result> result;

  // initialize answers through its callback on a later turn. The state it passes holds the
  // windows, the frontmost application and the screens.
  desktop.observation().initialize([&](WindowObservation::Result r) { result = r; });
  EXPECT_FALSE(result);
  scheduler.runUntilIdle();

  ASSERT_TRUE(result && result->state);
  EXPECT_EQ(result->state->knownWindows(), (std::vector<WindowRef>{window}));
  EXPECT_EQ(result->state->frontmostApplication(), app);
  EXPECT_EQ(result->state->screens().size(), 1u);
}

TEST_F(SimDesktopEventsTest, InitializeFailsWhenScripted) {
  // With failure scripted, the result has no state and carries the given error text.
  desktop.observation().failInitialization("no window manager");
  std::optional<WindowObservation::Result> result;

  desktop.observation().initialize([&](WindowObservation::Result r) { result = r; });
  scheduler.runUntilIdle();

  ASSERT_TRUE(result);
  EXPECT_EQ(result->state, nullptr);
  EXPECT_EQ(result->error, "no window manager");
}

TEST_F(SimDesktopEventsTest, StateSubscriptionsReceiveEvents) {
  std::shared_ptr<ObservationState> state;
  desktop.observation().initialize([&](WindowObservation::Result r) { state = r.state; });
  scheduler.runUntilIdle();
  std::vector<WindowRef> created;
  ObservationHandlers handlers;
  handlers.windowCreated = [&](bool, const WindowRef& w) { created.push_back(w); };
  // Handlers subscribed on the state from initialize see events from then on, as the log does.
  state->subscribe(handlers);

  auto window = desktop.openWindow(desktop.launchApplication("org.example.Editor"), "Notes",
                                   {0, 0, 100, 100});
  scheduler.runUntilIdle();

  EXPECT_EQ(created, (std::vector<WindowRef>{window}));
}

}  // namespace
}  // namespace tilora
