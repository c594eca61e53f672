/*
 * Checks rule layouts, in which a rule divides the visible frame into cells. An application
 * attached to a rule has its windows placed in the chosen cells in turn, counted per application
 * and per screen. A rule hotkey walks one rule's areas, one per press, tracked by
 * customRuleLayoutIndex and lastCustomRuleID. A rule edited through RuleClient, or attached
 * through RuledAppClient, lays out again the open windows of the applications concerned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/RuleCells.h"
#include "layout/manager/LayoutManagerFixture.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"

namespace tilora {
namespace {

using testing::LayoutManagerFixture;

const std::string kEditor = "org.example.Editor";
const std::string kViewer = "org.example.Viewer";
const std::string kPlayer = "org.example.Player";

// The three columns of the primary screen's visible frame (0, 40, 1920, 1040).
const Rect kColumn0{0, 40, 640, 1040};
const Rect kColumn1{640, 40, 640, 1040};
const Rect kColumn2{1280, 40, 640, 1040};
const Rect kLeftHalf{0, 40, 960, 1040};
const Rect kRightHalf{960, 40, 960, 1040};
// Matches no cell, so any move into a cell shows in the frame.
const Rect kElsewhere{500, 300, 600, 400};

class RuleLayoutTest : public LayoutManagerFixture {
 protected:
  // Three areas side by side, all chosen; they are kColumn0 to kColumn2.
  RecordId threeColumns = addRule(kArrangedMode, 3, 1, {true, true, true});
  // Two areas side by side with only the left one chosen, so every placement lands on kLeftHalf.
  RecordId leftHalf = addRule(kFixedPositionMode, 2, 1, {true, false});
};

TEST_F(RuleLayoutTest, MatrixAreasFollowTheWindowOrderOfTheApplicationOnItsScreen) {
  // No visible frame is given, and the expected frame below spans the whole 1024 height of this
  // screen.
  const auto second = sim.addScreen({.frame = {1920, 0, 1280, 1024}, .displayNumber = 2});
  setApp(kEditor, threeColumns);
  const auto editor = sim.launchApplication(kEditor);
  const auto viewer = sim.launchApplication(kViewer);

  // Opened first and on the second screen, it counts only among the editor's windows there.
  const auto onSecond = open(editor, "Elsewhere", {2000, 100, 600, 400});
  std::vector<SimDesktop::WindowPtr> windows;
  for (const char* title : {"A", "B", "C", "D"}) {
    windows.push_back(open(editor, title, kElsewhere));
    // The viewer has no rule, so its windows opened in between do not move the editor's count.
    open(viewer, title, kElsewhere);
  }

  // A third of 1280 is 426.67, expected here as 427.
  EXPECT_EQ(onSecond->frame(), (Rect{1920, 0, 427, 1024})) << "first on its own screen";
  EXPECT_EQ(windows[0]->frame(), kColumn0);
  EXPECT_EQ(windows[1]->frame(), kColumn1);
  EXPECT_EQ(windows[2]->frame(), kColumn2);
  // The fourth editor window on the primary screen wraps round to the first of the three areas.
  EXPECT_EQ(windows[3]->frame(), kColumn0);
}

TEST_F(RuleLayoutTest, RuleHotkeyWalksTheAreasAndAnotherRuleStartsAtItsFirst) {
  const auto window = open(sim.launchApplication(kPlayer), "Movie", kElsewhere);
  // Each press sends the hotkey action, settles, and reads the frame the window was given.
  const auto press = [&](const RecordId& rule) {
    manager.send(LayoutAction::ShortcutLayoutWindowByRule{window, rule});
    settle();
    return window->frame();
  };

  EXPECT_EQ(press(threeColumns), kColumn0);
  EXPECT_EQ(press(threeColumns), kColumn1);
  EXPECT_EQ(press(threeColumns), kColumn2);
  EXPECT_EQ(press(threeColumns), kColumn0);
  // The index counts presses, four here, while the area wraps after three.
  EXPECT_EQ(manager.state().customRuleLayoutIndex, 4);

  EXPECT_EQ(press(leftHalf), kLeftHalf);
  // Pressing leftHalf made it lastCustomRuleID, so pressing threeColumns again starts at its first
  // area.
  EXPECT_EQ(press(threeColumns), kColumn0) << "the count restarts after another rule";
  EXPECT_EQ(press(threeColumns), kColumn1);
  EXPECT_EQ(manager.state().lastCustomRuleID, threeColumns);
}

TEST_F(RuleLayoutTest, HotkeyOfAnUnknownOrEmptyRuleLeavesTheCounterAlone) {
  // Two by two cells with none chosen, so this rule has no area to place a window in.
  const RecordId empty = addRule(kArrangedMode, 2, 2, {false, false, false, false});
  const auto window = open(sim.launchApplication(kPlayer), "Movie", kElsewhere);
  manager.send(LayoutAction::ShortcutLayoutWindowByRule{window, threeColumns});
  settle();

  manager.send(LayoutAction::ShortcutLayoutWindowByRule{window, empty});
  // Checked before any settle: switching to a new rule resets the count even though nothing can be
  // placed.
  EXPECT_EQ(manager.state().customRuleLayoutIndex, 0) << "a new rule resets the counter";
  EXPECT_EQ(manager.state().lastCustomRuleID, empty);

  // Removing and saving leftHalf takes it out of the rule list the hotkey looks in.
  data.container().remove(leftHalf);
  data.save();
  manager.send(LayoutAction::ShortcutLayoutWindowByRule{window, leftHalf});
  EXPECT_EQ(manager.state().lastCustomRuleID, empty) << "a deleted rule is not in the list";
  settle();
  // The window keeps the first column from the one press that placed it.
  EXPECT_EQ(window->frame(), kColumn0);
}

// The preference panes change rules through the client; the object store
// announces it and every open window of every application using the rule is
// laid out again, "main window only" or not.
TEST_F(RuleLayoutTest, EditedRuleLaysOutAgainEveryOpenWindowOfItsApplications) {
  setApp(kEditor, leftHalf);
  // The third argument makes the viewer lay out its main window only, so its second window stays
  // where it opened.
  setApp(kViewer, leftHalf, true);
  setApp(kPlayer, threeColumns);
  const auto editor = sim.launchApplication(kEditor);
  const auto viewer = sim.launchApplication(kViewer);
  const std::vector<SimDesktop::WindowPtr> moved = {
      open(editor, "One", kElsewhere), open(editor, "Two", kElsewhere),
      open(viewer, "One", kElsewhere), open(viewer, "Two", kElsewhere)};
  const auto other = open(sim.launchApplication(kPlayer), "Movie", kElsewhere);
  EXPECT_EQ(moved[3]->frame(), kElsewhere) << "main window only";
  // The player's rule moved this window into a column; moving it back and settling lets the final
  // check show that editing leftHalf left it alone.
  sim.moveWindow(other, kElsewhere);
  settle();

  // Re-encodes leftHalf with only its second cell chosen, turning it into the right half; no
  // settle runs before the checks.
  RuleClient::live(data).updateValue(leftHalf, encodeCells({false, true}, 1, 2));
  for (const auto& window : moved) EXPECT_EQ(window->frame(), kRightHalf) << window->title();
  EXPECT_EQ(other->frame(), kElsewhere) << "another rule's application stays";
}

TEST_F(RuleLayoutTest, AttachingARuleLaysOutTheApplicationsOpenWindows) {
  const auto editor = sim.launchApplication(kEditor);
  const auto first = open(editor, "One", kElsewhere);
  const auto second = open(editor, "Two", kElsewhere);
  const auto ruledApps = RuledAppClient::live(data);

  // Attaching leftHalf lays out both windows that are already open, not only windows opened later.
  ruledApps.toggleRuledApp(kEditor, RuleMirror{leftHalf});
  EXPECT_EQ(first->frame(), kLeftHalf);
  EXPECT_EQ(second->frame(), kLeftHalf);

  sim.moveWindow(first, kElsewhere);
  settle();
  // Excludes the editor after its window was moved away; the check shows that exclusion does not
  // pull the window back into the rule.
  ruledApps.toggleExcluded(kEditor);
  EXPECT_EQ(first->frame(), kElsewhere) << "an excluded application is not laid out";
}

}  // namespace
}  // namespace tilora
