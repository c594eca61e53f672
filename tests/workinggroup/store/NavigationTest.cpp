/*
 * Tests panel navigation: opening the panel, stepping between windows and groups, the single-group
 * and specific-group views, hover and click. The fixture tests go through the store and the
 * simulated desktop. The parameterised tests build a WorkingGroupState by hand and call
 * reduceWorkingGroup directly, so selections lying outside a group can be set up. The row-padding
 * cases check how far the selected row shifts when its tiles are wider than the screen, and that
 * selectedRowPadding gives the value the reducer stored.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "workinggroup/NavigationReducer.h"
#include "workinggroup/store/WorkingGroupStoreFixture.h"

namespace tilora::testing {
namespace {

using namespace WorkingGroupActions;
using Ids = std::vector<Uuid>;

class NavigationTest : public WorkingGroupStoreFixture {
 protected:
  NavigationTest() { startUp(); }

  // Files the windows into the group, then activates them from the last to the
  // first, so that the group lists them in the given order with the first one
  // front-most.
  void fileRecentFirst(int index, const std::vector<SimDesktop::WindowPtr>& windows) {
    // Windows are appended in the given order. The reverse focus pass then leaves the first window
    // most recently used and front-most.
    for (const auto& window : windows) send(AddToGroup{window, index});
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) focus(*window);
  }

  void show(bool single, std::optional<int> group = std::nullopt) {
    // The flag is set before the show action is reduced, so the store sees the panel as shown from
    // that action on.
    panelShown = true;
    send(ShowWorkingGroupWindows{single, group});
  }

  std::pair<int, int> selection() const {
    return {state().selectedGroupIndex, state().selectedWindowIndex};
  }
  // The index of the trailing group, where the single-group and specific-group views place the
  // windows they show; 10 with eleven groups.
  int last() const { return static_cast<int>(state().groups.size()) - 1; }
};

TEST_F(NavigationTest, OpeningSelectsTheWindowAfterTheFrontmostOneAndTabWraps) {
  const auto a = open(kEditor, "A");
  const auto b = open(kEditor, "B");
  const auto c = open(kViewer, "C");
  fileRecentFirst(0, {a, b, c});
  ASSERT_EQ(group(0), (Ids{a->identity(), b->identity(), c->identity()}));

  reduced.clear();
  // Opening starts on the front-most window at (0, 0). The deferred step then moves to (0, 1),
  // which is why two actions are reduced.
  show(false);
  ASSERT_EQ(reduced.size(), 2u);
  EXPECT_EQ(reduced[1], WorkingGroupAction{IncreaseWindowIndex{}})
      << "the step to the next window comes on a later turn of the main queue";
  EXPECT_EQ(selection(), std::make_pair(0, 1));
  EXPECT_EQ(state().frontmostAppID, kEditor);
  EXPECT_EQ(state().screenWidth, kScreenWidth);

  // In a three-window group, steps wrap: 1 goes to 2 and then to 0.
  send(IncreaseWindowIndex{});
  EXPECT_EQ(selection(), std::make_pair(0, 2));
  send(IncreaseWindowIndex{});
  EXPECT_EQ(selection(), std::make_pair(0, 0));
  send(ReduceWindowIndex{});
  EXPECT_EQ(selection(), std::make_pair(0, 2)) << "Left from the first window wraps to the last";
}

TEST_F(NavigationTest, GroupStepsSkipEmptyGroupsAndWrap) {
  const auto a = open(kEditor, "A");
  const auto b = open(kViewer, "B");
  const auto c = open(kTerminal, "C");
  send(AddToGroup{a, 0});
  send(AddToGroup{b, 2});
  focus(b);
  show(false);
  // C was never filed, so it sits in the trailing group and counts as a non-empty group for the
  // steps that follow.
  ASSERT_EQ(trailing(), Ids{c->identity()});
  ASSERT_EQ(selection(), std::make_pair(2, 0));

  send(IncreaseGroupIndex{});
  EXPECT_EQ(selection(), std::make_pair(last(), 0)) << "groups 3 to 9 are skipped";
  send(IncreaseGroupIndex{});
  EXPECT_EQ(selection(), std::make_pair(0, 0));
  // Stepping back from group 0 wraps to the trailing group first, then skips down past the empty
  // groups to 2.
  send(ReduceGroupIndex{});
  EXPECT_EQ(selection(), std::make_pair(last(), 0));
  send(ReduceGroupIndex{});
  EXPECT_EQ(selection(), std::make_pair(2, 0));
}

TEST_F(NavigationTest, GroupStepsNeedTwoGroupsWithWindows) {
  const auto a = open(kEditor, "A");
  const auto b = open(kEditor, "B");
  fileRecentFirst(0, {a, b});
  show(false);
  // Every window is in group 0 and the trailing group is empty. With only one non-empty group,
  // both steps must leave the state exactly as it was.
  const WorkingGroupState before = state();

  send(IncreaseGroupIndex{});
  send(ReduceGroupIndex{});

  EXPECT_EQ(state(), before);
}

TEST_F(NavigationTest, SpecificGroupViewStartsAtItsFirstWindowUnlessTheFrontmostIsInIt) {
  // Raising the count to 4 puts group index 3 in range so D and E can be filed there.
  send(UpdateUserMaxGroupNum{4});
  const auto a = open(kEditor, "A");
  const auto d = open(kViewer, "D");
  const auto e = open(kViewer, "E");
  fileRecentFirst(3, {d, e});

  focus(a);
  reduced.clear();
  // A is front-most and not in group 3, so the view starts on its first window with no padding and
  // takes no extra step.
  show(true, 3);
  EXPECT_EQ(trailing(), (Ids{d->identity(), e->identity()}));
  EXPECT_EQ(selection(), std::make_pair(last(), 0));
  EXPECT_EQ(state().groupLeadingPadding, 0);
  EXPECT_EQ(reduced.size(), 1u) << "no extra step is taken";

  focus(d);
  // When D, the front-most window, is in the group, the view steps once past it, to index 1.
  show(true, 3);
  EXPECT_EQ(selection(), std::make_pair(last(), 1));
}

TEST_F(NavigationTest, SingleGroupViewShowsTheFrontmostApplicationsWindows) {
  const auto a = open(kEditor, "A");
  const auto b = open(kEditor, "B");
  open(kViewer, "V");
  send(AddToGroup{b, 1});
  focus(b);
  focus(a);

  show(true);

  // Only the front-most application's windows are copied, in recency order: A, then B. The
  // viewer's window is left out.
  EXPECT_EQ(trailing(), (Ids{a->identity(), b->identity()}));
  EXPECT_EQ(selection(), std::make_pair(last(), 1))
      << "the last group holding the front-most window is selected";
}

TEST_F(NavigationTest, OpeningWithoutAFrontmostWindowKeepsThePreviousArrangement) {
  const auto a = open(kEditor, "A");
  const auto b = open(kEditor, "B");
  fileRecentFirst(0, {a, b});
  show(true);
  sim.terminate(app(kEditor));
  settle();
  ASSERT_EQ(frontmostWindow(), nullptr);
  // The expected state is taken before the editor terminates. With no front-most window, showing
  // again changes only the cleared front-most application id.
  WorkingGroupState expected = state();
  expected.frontmostAppID = std::nullopt;

  reduced.clear();
  show(false, 2);

  EXPECT_EQ(state(), expected);
  EXPECT_EQ(reduced.size(), 1u);
}

TEST_F(NavigationTest, WindowStepsInAnEmptyGroupLeaveTheSelectionOutsideIt) {
  send(UpdateUserMaxGroupNum{6});
  focus(open(kEditor, "A"));

  // User count 6 brings index 5 into range, but nothing is filed there, so the trailing group is
  // empty.
  show(true, 5);
  send(IncreaseWindowIndex{});
  // In an empty group, the forward step lands on 1 and, a few lines below, the backward step lands
  // on -1, both outside the group.
  EXPECT_EQ(selection(), std::make_pair(last(), 1));

  show(true, 5);
  send(ReduceWindowIndex{});
  EXPECT_EQ(selection(), std::make_pair(last(), -1));
}

TEST_F(NavigationTest, HoverSelectsWithinTheSelectedGroupOnlyOnceTheMouseMoves) {
  const auto a = open(kEditor, "A");
  const auto b = open(kEditor, "B");
  const auto c = open(kEditor, "C");
  const auto other = open(kViewer, "V");
  fileRecentFirst(0, {a, b, c});
  send(AddToGroup{other, 1});
  mouseActive = false;
  show(false);
  ASSERT_EQ(selection(), std::make_pair(0, 1));

  // While the mouse counts as inactive, the hover is only parked in the deactive field.
  send(WindowHoving{c->identity()});
  EXPECT_EQ(state().hovingWindowIDWithDeactive, c->identity());
  EXPECT_EQ(state().hovingWindowID, std::nullopt);
  EXPECT_EQ(selection(), std::make_pair(0, 1)) << "a resting pointer selects nothing";

  mouseActive = true;
  // The move promotes the parked hover to the active field and selects C, index 2 of the selected
  // group.
  send(MouseMoved{});
  EXPECT_EQ(state().hovingWindowID, c->identity());
  EXPECT_EQ(state().hovingWindowIDWithDeactive, std::nullopt);
  EXPECT_EQ(selection(), std::make_pair(0, 2));

  send(WindowHoving{other->identity()});
  EXPECT_EQ(state().hovingWindowID, other->identity());
  EXPECT_EQ(selection(), std::make_pair(0, 2)) << "another group's tile is not selected";

  send(WindowHoving{a->identity()});
  EXPECT_EQ(selection(), std::make_pair(0, 0));

  // An empty hover clears the hovered id but keeps the last selection.
  send(WindowHoving{});
  EXPECT_EQ(state().hovingWindowID, std::nullopt);
  EXPECT_EQ(selection(), std::make_pair(0, 0));
}

TEST_F(NavigationTest, MouseMovedWithoutAnEarlierHoverChangesNothing) {
  const auto a = open(kEditor, "A");
  fileRecentFirst(0, {a});
  show(false);
  const WorkingGroupState before = state();

  // No hover was parked, so there is nothing to promote and the state is unchanged.
  send(MouseMoved{});

  EXPECT_EQ(state(), before);
}

TEST_F(NavigationTest, ClickingATileHidesThePanelAndRaisesItsWindow) {
  const auto a = open(kEditor, "A");
  const auto b = open(kViewer, "B");
  fileRecentFirst(0, {a, b});
  show(false);
  send(WindowHoving{a->identity()});

  reduced.clear();
  // The frontmost action is sent without settling. Advancing 0.1 seconds lets the hide and the
  // deferred raise run.
  store.send(FrontmostWindow{b->identity()});
  scheduler.advance(0.1);

  EXPECT_EQ(hideCount, 1);
  EXPECT_FALSE(panelShown);
  ASSERT_GE(reduced.size(), 2u);
  // The hover is cleared in the action right after the click, so no tile stays highlighted once
  // the panel is gone.
  EXPECT_EQ(reduced[1], WorkingGroupAction{WindowHoving{}});
  EXPECT_EQ(state().hovingWindowID, std::nullopt);
  EXPECT_EQ(frontmostWindow(), b);
}

// A window step in a group of `windows` windows from `from`, which a group that
// shrank while the panel was up may have left beyond its end.
struct WindowStepCase {
  int windows;
  int from;
  bool forward;
  // The expected index can lie outside the group: 1 after a forward step and -1 after a backward
  // step in an empty group.
  int to;
};

class WindowStepTest : public WorkingGroupStoreFixture,
                       public ::testing::WithParamInterface<WindowStepCase> {};

TEST_P(WindowStepTest, WindowStepsWrapWithinTheSelectedGroup) {
  const auto [windows, from, forward, to] = GetParam();
  // The state is built by hand, with a user count of 3 and all groups created. Group 4 is filled
  // even though it is beyond that count, which the reducer's window steps do not check.
  WorkingGroupState s = WorkingGroupState::initial(3);
  s.groups.resize(WorkingGroupState::maxGroupCount);
  for (int i = 0; i < windows; ++i) s.groups[4].push_back(Uuid::random());
  s.selectedGroupIndex = 4;
  s.selectedWindowIndex = from;
  WorkingGroupEnvironment env = environment();

  // The reducer is called directly, without the store, so the selection set on the preceding lines
  // is the exact starting point.
  if (forward) reduceWorkingGroup(s, IncreaseWindowIndex{}, env);
  if (!forward) reduceWorkingGroup(s, ReduceWindowIndex{}, env);

  EXPECT_EQ(s.selectedWindowIndex, to);
  EXPECT_EQ(s.selectedGroupIndex, 4);
}

// In the cases with a start index of 3 in a two-window group, forward wraps to 0 and backward
// lands on 1, the last window. Empty groups give 1 and -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStepTest,
    ::testing::Values(WindowStepCase{3, 1, true, 2}, WindowStepCase{3, 2, true, 0},
                      WindowStepCase{3, 0, false, 2}, WindowStepCase{3, 2, false, 1},
                      WindowStepCase{2, 3, true, 0}, WindowStepCase{2, 3, false, 1},
                      WindowStepCase{0, 0, true, 1}, WindowStepCase{0, 0, false, -1}));

// A group of `windows` windows on the main screen, with `selected` selected
// before one more step to the right.
struct PaddingCase {
  int windows;
  int selected;
  double padding;
};

class RowPaddingTest : public WorkingGroupStoreFixture,
                       public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(RowPaddingTest, RowScrollsOnlyWhenWiderThanTheScreen) {
  const auto [windows, selected, padding] = GetParam();
  WorkingGroupState s = WorkingGroupState::initial(3);
  s.groups.resize(WorkingGroupState::maxGroupCount);
  for (int i = 0; i < windows; ++i) s.groups[0].push_back(Uuid::random());
  s.screenWidth = kScreenWidth;
  // Starting one index short and stepping forward gives the target selection. A `selected` of 0
  // starts from -1.
  s.selectedWindowIndex = selected - 1;
  WorkingGroupEnvironment env = environment();

  reduceWorkingGroup(s, IncreaseWindowIndex{}, env);

  EXPECT_EQ(s.selectedWindowIndex, selected);
  EXPECT_NEAR(s.groupLeadingPadding, padding, 0.05);
  // selectedRowPadding recomputes the offset from the state alone and must agree with what the
  // reducer stored.
  EXPECT_EQ(selectedRowPadding(s), s.groupLeadingPadding);
}

// 12 tiles: (12 + 1) × 165 − 25 + 30 = 2150 points; 8 tiles: 1490; 7 tiles: 1325.
INSTANTIATE_TEST_SUITE_P(OnA1440PointScreen, RowPaddingTest,
                         ::testing::Values(PaddingCase{12, 6, (1440.0 - 2150) / 11 * 5},
                                           PaddingCase{12, 6, -322.7}, PaddingCase{12, 1, 0},
                                           PaddingCase{12, 11, (1440.0 - 2150) / 11 * 10},
                                           PaddingCase{12, 0, 0}, PaddingCase{8, 2, -50.0 / 7},
                                           PaddingCase{8, 7, -50.0 / 7 * 6}, PaddingCase{7, 6, 0}));

TEST(SelectedRowPadding, SingleWindowRowNeverScrollsEvenBeforeTheScreenIsKnown) {
  // A default-constructed state leaves screenWidth unset. A one-window row and an empty selected
  // group must both still give 0.
  WorkingGroupState s;
  s.groups = {{Uuid::random()}, {}};
  s.selectedWindowIndex = 0;
  EXPECT_EQ(selectedRowPadding(s), 0);
  s.selectedGroupIndex = 1;
  s.selectedWindowIndex = 1;
  EXPECT_EQ(selectedRowPadding(s), 0);
}

}  // namespace
}  // namespace tilora::testing
