/*
 * Drives the working-group owner on the simulated desktop. It checks the panel window's recorded
 * calls, the selection, the window that ends up raised, the mouse-hover rules and the stored
 * records. Each test starts from the constructor's three grouped windows. Queued main-queue work
 * only takes effect after settle() or a scheduler advance, so each assertion follows one of those
 * calls.
 */
#include "workinggroup/WorkingGroupManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "workinggroup/owner/WorkingGroupOwnerFixture.h"

namespace tilora {
namespace {

using namespace WorkingGroupActions;
using Calls = std::vector<std::string>;

// Three editor windows in group 0, A the front-most, then B, then C in order
// of recent use.
class WorkingGroupManagerTest : public testing::WorkingGroupOwnerFixture {
 protected:
  // Focusing c, then b, then a leaves a front-most, which is the recency order that the later
  // tests check the group and the selection against.
  WorkingGroupManagerTest() {
    startUp();
    c = open(kEditor, "C");
    b = open(kEditor, "B");
    a = open(kEditor, "A");
    for (const auto& window : {a, b, c}) manager.addToGroup(window, 0);
    for (const auto& window : {c, b, a}) focus(window);
    settle();
  }

  void showAllGroups() {
    manager.showPanel(false, std::nullopt);
    settle();
  }
  // Lets the raised window's application come forward and, a moment later,
  // the window become its main window.
  void letRaiseFinish() { scheduler.advance(0.1); }

  SimDesktop::WindowPtr a, b, c;
};

TEST_F(WorkingGroupManagerTest, StartUpMakesTheHiddenPanelWhichDrawsTheStateBeforeItIsShown) {
  EXPECT_TRUE(manager.hasPanel());
  // Start-up makes exactly one window over the visible frame and frames it once, without showing
  // it.
  EXPECT_EQ(panel->created, std::vector<Rect>{kVisible});
  EXPECT_EQ(panel->calls, (Calls{"setFrame"}));
  EXPECT_FALSE(panel->visible);
  EXPECT_GT(panel->statesDrawn, 0);
}

TEST_F(WorkingGroupManagerTest, FirstShowFramesThePanelOverTheVisibleFrameAndFadesItIn) {
  panel->calls.clear();

  showAllGroups();

  EXPECT_TRUE(manager.isShow());
  EXPECT_EQ(panel->created, std::vector<Rect>{kVisible});
  EXPECT_EQ(panel->frame, kVisible);
  // The window is framed and shown before the application is activated and the 0.1-second fade
  // runs.
  EXPECT_EQ(panel->calls, (Calls{"setFrame", "show", "activate", "fadeIn 0.1"}));
  EXPECT_TRUE(panel->visible);
}

TEST_F(WorkingGroupManagerTest, TheSelectedRowScrollsWithinThePanelsWidthNotTheScreens) {
  // The panel's window counts twice as many pixels per point as the program.
  panel->contentWidth = kVisible.width / 2;

  showAllGroups();

  // The state's width comes from the panel's content width, 960 here, rather than from the 1920 of
  // the visible frame.
  EXPECT_EQ(state().screenWidth, kVisible.width / 2);
}

TEST_F(WorkingGroupManagerTest, ShowingAgainWhileShownReframesWithoutANewWindowOrFade) {
  showAllGroups();
  panel->calls.clear();

  manager.showPanel(true, 0);
  settle();

  EXPECT_EQ(panel->created.size(), 1u);
  // Compared with a first show, only the fade is missing, and the one window already made is
  // reused.
  EXPECT_EQ(panel->calls, (Calls{"setFrame", "show", "activate"}));
  EXPECT_EQ(manager.singleGroupIndex(), 0);
}

TEST_F(WorkingGroupManagerTest, HidingKeepsTheWindowAndTheNextShowFadesInAgain) {
  showAllGroups();
  manager.hidePanel();

  EXPECT_FALSE(manager.isShow());
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(panel->calls.back(), "hide");

  panel->calls.clear();
  showAllGroups();

  EXPECT_EQ(panel->created.size(), 1u);
  EXPECT_EQ(panel->calls, (Calls{"setFrame", "show", "activate", "fadeIn 0.1"}));
}

TEST_F(WorkingGroupManagerTest, WithoutAMainScreenThePanelIsFramedToNothing) {
  sim.setMainScreen(std::nullopt);

  showAllGroups();

  // With no main screen to frame against, the frame falls back to an empty Rect.
  EXPECT_EQ(panel->frame, Rect{});
}

TEST_F(WorkingGroupManagerTest, ReleasingAfterOpeningRaisesTheWindowAfterTheFrontmostOne) {
  ASSERT_EQ(group(0), (std::vector<Uuid>{a->identity(), b->identity(), c->identity()}));

  showAllGroups();
  // Opening selects the window after the front-most one, index 1 of a, b, c.
  EXPECT_EQ(selectedWindow(), b->identity());

  manager.hidePanel();
  manager.raiseSelectedWindow();
  letRaiseFinish();

  EXPECT_EQ(frontmostWindow(), b->identity());
}

TEST_F(WorkingGroupManagerTest, SelectionOutsideItsGroupRaisesNothing) {
  // Group 5 is empty: the selection starts at its first, missing, window.
  manager.showPanel(true, 5);
  settle();
  ASSERT_EQ(selectedWindow(), std::nullopt);

  manager.hidePanel();
  manager.raiseSelectedWindow();
  letRaiseFinish();

  EXPECT_EQ(frontmostWindow(), a->identity());
}

TEST_F(WorkingGroupManagerTest, ClickingATileHidesThePanelAndRaisesItsWindow) {
  showAllGroups();

  manager.send(FrontmostWindow{c->identity()});
  // letRaiseFinish advances the scheduler 0.1 seconds, so both the application activation and the
  // main-window change land.
  letRaiseFinish();

  EXPECT_FALSE(manager.isShow());
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(frontmostWindow(), c->identity());
}

TEST_F(WorkingGroupManagerTest, TileUnderTheRestingPointerIsSelectedOnlyOnceTheMouseMoves) {
  showAllGroups();
  manager.installMouseMovedMonitor();
  manager.send(WindowHoving{c->identity()});
  // Before the mouse has moved, a hover does not touch the selection, which stays on b.
  EXPECT_EQ(selectedWindow(), b->identity());

  mouse.moveMouse();

  EXPECT_TRUE(manager.allowMouseActive());
  EXPECT_EQ(state().hovingWindowID, c->identity());
  EXPECT_EQ(selectedWindow(), c->identity());
  // The first move turns mouse selection on and removes the monitor.
  EXPECT_EQ(mouse.monitorCount(), 0u);

  // Now hovering selects at once.
  manager.send(WindowHoving{a->identity()});
  EXPECT_EQ(selectedWindow(), a->identity());
}

TEST_F(WorkingGroupManagerTest, EveryTileAppearingKeepsOneMouseWatchAtMost) {
  showAllGroups();
  manager.installMouseMovedMonitor();
  manager.installMouseMovedMonitor();
  manager.installMouseMovedMonitor();

  // Repeated installs while one monitor is live add no more monitors.
  EXPECT_EQ(mouse.monitorCount(), 1u);
  mouse.moveMouse();
  EXPECT_EQ(mouse.monitorCount(), 0u);
}

TEST_F(WorkingGroupManagerTest, HidingForbidsMouseSelectionAndForgetsTheHover) {
  showAllGroups();
  manager.installMouseMovedMonitor();
  mouse.moveMouse();
  manager.send(WindowHoving{c->identity()});
  ASSERT_EQ(state().hovingWindowID, c->identity());

  manager.hidePanel();

  EXPECT_FALSE(manager.allowMouseActive());
  // Hiding clears both hover fields, so an old hover cannot apply when the panel reopens.
  EXPECT_EQ(state().hovingWindowID, std::nullopt);
  EXPECT_EQ(state().hovingWindowIDWithDeactive, std::nullopt);

  // Reopened under a resting pointer, a hover waits for the mouse again.
  showAllGroups();
  manager.send(WindowHoving{c->identity()});
  // Mouse selection is off again after reopening, so the hover is only kept in the deactivated
  // field and the selection stays on b.
  EXPECT_EQ(state().hovingWindowIDWithDeactive, c->identity());
  EXPECT_EQ(selectedWindow(), b->identity());
}

TEST_F(WorkingGroupManagerTest, LayoutModeFilesAWindowAndForgetsItThroughTheRecords) {
  auto viewer = open(kViewer, "Preview");

  manager.addToGroup(viewer, 2);
  settle();

  EXPECT_EQ(manager.groupIndexOf(viewer->identity()), 2);
  EXPECT_EQ(group(2), std::vector<Uuid>{viewer->identity()});
  auto records = storedRecords();
  // Three records for a, b and c, plus the viewer's record, which is appended last.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records.back().bundleID, kViewer);
  EXPECT_EQ(records.back().groupIndex, 2);
  EXPECT_EQ(records.back().title, "Preview");

  manager.removeFromGroup(viewer->identity());
  settle();

  EXPECT_EQ(manager.groupIndexOf(viewer->identity()), std::nullopt);
  EXPECT_TRUE(group(2).empty());
  // Removing the window deletes its record, which leaves the editor's three.
  EXPECT_EQ(storedRecords().size(), 3u);
}

}  // namespace
}  // namespace tilora
