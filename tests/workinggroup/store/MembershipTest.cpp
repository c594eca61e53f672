/*
 * Checks how the working-group store files windows into groups from stored records, each record
 * naming an application, a group index and a window title. Start-up loads the records and builds
 * eleven groups; the last group is the trailing one and holds every window not filed elsewhere. A
 * window is bound to at most one record, matched by application and title, and records whose group
 * lies beyond the user's count stay unbound. The tests drive the store through simulated desktop
 * events and actions, then compare the groups, each window's binding, the store's record list and
 * the records written back to storage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "workinggroup/store/WorkingGroupStoreFixture.h"

namespace tilora::testing {
namespace {

using namespace WorkingGroupActions;
using Records = std::vector<WorkingGroupWindowMirror>;
using Groups = std::vector<int>;

class MembershipTest : public WorkingGroupStoreFixture {};

TEST_F(MembershipTest, StartUpMakesElevenGroupsAndFilesWindowsAlreadyOpen) {
  const auto record = storeRecord(kEditor, 2, "Notes");
  const auto notes = open(kEditor, "Notes");
  const auto other = open(kViewer, "Photo");

  startUp();

  // Eleven groups whatever the user count: indices 0 to 9 can be filed into, and index 10 is the
  // trailing group.
  EXPECT_EQ(state().groups.size(), 11u);
  EXPECT_EQ(state().workingGroupWindows, Records{record});
  EXPECT_EQ(group(2), std::vector<Uuid>{notes->identity()});
  EXPECT_EQ(bindingOf(notes->identity()), record);
  // The viewer window has no record, so it lands in the trailing group.
  EXPECT_EQ(trailing(), std::vector<Uuid>{other->identity()});
}

TEST_F(MembershipTest, LookalikeWindowsTakeOneRecordEachInListOrder) {
  const auto first = storeRecord(kEditor, 2, "Notes");
  startUp();

  const auto bound = open(kEditor, "Notes");
  // Both windows match the single record, but only the first one announced takes it. The second
  // stays unfiled and unbound.
  const auto spare = open(kEditor, "Notes");

  EXPECT_EQ(groupsOf(bound->identity()), Groups{2});
  EXPECT_EQ(bindingOf(bound->identity()), first);
  EXPECT_EQ(groupsOf(spare->identity()), Groups{});
  EXPECT_FALSE(bindingOf(spare->identity()));

  const auto second = storeRecord(kEditor, 0, "Notes");
  // A record stored after start-up is only seen once the store reloads its list, so the third
  // window can match the new group-0 record.
  send(AllWorkingGroupWindows{});
  const auto third = open(kEditor, "Notes");
  EXPECT_EQ(groupsOf(third->identity()), Groups{0});
  EXPECT_EQ(bindingOf(third->identity()), second);
}

TEST_F(MembershipTest, UntitledWindowIsMatchedAgainOnceItsTitleArrives) {
  const auto record = storeRecord(kEditor, 2, "Notes");
  startUp();
  const auto window = open(kEditor, "");
  EXPECT_FALSE(bindingOf(window->identity()));

  reduced.clear();
  sim.setTitle(window, "Notes");
  settle();

  // The reduced list was cleared just before, so exactly these two actions are expected: the title
  // change, then a re-announcement of the window that retries the match.
  ASSERT_EQ(reduced.size(), 2u);
  EXPECT_EQ(reduced[0], WorkingGroupAction{WindowTitleChanged{window}});
  EXPECT_EQ(reduced[1], WorkingGroupAction{WindowCreated{window}})
      << "the match is tried again on a later turn of the main queue";
  EXPECT_EQ(groupsOf(window->identity()), Groups{2});
  EXPECT_EQ(bindingOf(window->identity()), record);
}

TEST_F(MembershipTest, RecordsOfGroupsBeyondTheUserCountStayUnbound) {
  // Index 12 lies beyond all eleven groups. Index 4 is a real group but beyond the default user
  // count of 3, so neither record may bind the window.
  storeRecord(kEditor, 12, "Notes");
  storeRecord(kEditor, 4, "Notes");
  startUp();

  const auto window = open(kEditor, "Notes");

  EXPECT_EQ(state().userMaxGroupNum, 3);
  EXPECT_EQ(state().groups.size(), 11u);
  EXPECT_FALSE(bindingOf(window->identity()));
  EXPECT_EQ(groupsOf(window->identity()), Groups{});
}

TEST_F(MembershipTest, RetitledWindowsRecordTakesOverTheRecordCarryingItsNewTitle) {
  const auto draft = storeRecord(kEditor, 1, "Draft");
  storeRecord(kEditor, 2, "Final");
  const auto otherApp = storeRecord(kViewer, 0, "Final");
  startUp();
  const auto window = open(kEditor, "Draft");

  sim.setTitle(window, "Final");
  settle();

  // The window keeps its own record's id but takes the group and title of the editor's "Final"
  // record, which disappears from storage. The viewer's "Final" record belongs to another
  // application and is left alone.
  const WorkingGroupWindowMirror retitled{draft.id, kEditor, 2, "Final"};
  EXPECT_EQ(storedRecords(), (Records{retitled, otherApp}));
  EXPECT_EQ(state().workingGroupWindows, storedRecords());
  EXPECT_EQ(bindingOf(window->identity()), retitled);
  EXPECT_EQ(groupsOf(window->identity()), Groups{1})
      << "the window stays where it is until something moves it";
}

TEST_F(MembershipTest, AddToGroupIgnoresTheTrailingGroupAndIndicesOutside) {
  startUp();
  const auto window = open(kEditor, "Notes");

  // Index -1 is below the range, 10 is the trailing group and 11 is past the end. Each one must
  // leave the whole state unchanged and write no record.
  for (int index : {-1, 10, 11}) {
    const WorkingGroupState before = state();
    send(AddToGroup{window, index});
    EXPECT_EQ(state(), before) << "index " << index;
  }
  EXPECT_EQ(storedRecords(), Records{});
}

TEST_F(MembershipTest, AddToGroupMovesABoundWindowAndRewritesItsRecord) {
  const auto record = storeRecord(kEditor, 1, "Notes");
  startUp();
  const auto window = open(kEditor, "Notes");

  send(AddToGroup{window, 3});

  // Moving a bound window rewrites its existing record in place: same id, new group index.
  const WorkingGroupWindowMirror moved{record.id, kEditor, 3, "Notes"};
  EXPECT_EQ(groupsOf(window->identity()), Groups{3});
  EXPECT_EQ(storedRecords(), Records{moved});
  EXPECT_EQ(bindingOf(window->identity()), moved);
}

TEST_F(MembershipTest, AddToGroupRecordsAnUnboundWindowWithoutWaitingForAResponse) {
  startUp();
  const auto window = open(kEditor, "Notes");

  reduced.clear();
  // This is checked before settle, so the record, the binding and the group entry must already be
  // there when the send returns. The size check after settle shows that nothing more follows.
  store.send(AddToGroup{window, 1});

  const Records stored = storedRecords();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], (WorkingGroupWindowMirror{stored[0].id, kEditor, 1, "Notes"}));
  EXPECT_EQ(state().workingGroupWindows, stored);
  EXPECT_EQ(bindingOf(window->identity()), stored[0]);
  EXPECT_EQ(group(1), std::vector<Uuid>{window->identity()});
  settle();
  EXPECT_EQ(reduced.size(), 1u) << "no response follows";
}

TEST_F(MembershipTest, WindowOfAnApplicationWithoutBundleIdJoinsUntilItCloses) {
  startUp();
  // An application launched with no bundle id can still have a window filed by hand, but no record
  // is written for it, so the filing lasts only while the window is open.
  const auto nameless = sim.launchApplication(std::nullopt);
  const auto window = sim.openWindow(nameless, "Scratch", {0, 0, 300, 200});
  settle();

  send(AddToGroup{window, 0});
  EXPECT_EQ(group(0), std::vector<Uuid>{window->identity()});
  EXPECT_FALSE(bindingOf(window->identity()));
  EXPECT_EQ(storedRecords(), Records{});

  sim.closeWindow(window);
  settle();
  EXPECT_EQ(group(0), std::vector<Uuid>{});
}

TEST_F(MembershipTest, RemoveFromGroupDeletesTheRecordAndReturnsTheWindowToTheTrailingGroup) {
  const auto kept = storeRecord(kViewer, 0, "Photo");
  storeRecord(kEditor, 0, "Notes");
  startUp();
  const auto window = open(kEditor, "Notes");

  // Only the removed window's record is deleted; the viewer's record survives.
  send(RemoveFromGroup{window->identity()});

  EXPECT_EQ(group(0), std::vector<Uuid>{});
  EXPECT_EQ(trailing(), std::vector<Uuid>{window->identity()});
  EXPECT_FALSE(bindingOf(window->identity()));
  EXPECT_EQ(storedRecords(), Records{kept});
  EXPECT_EQ(state().workingGroupWindows, Records{kept});
}

TEST_F(MembershipTest, ClosedWindowKeepsItsRecordForTheNextLookalike) {
  const auto record = storeRecord(kEditor, 1, "Notes");
  startUp();
  const auto first = open(kEditor, "Notes");

  sim.closeWindow(first);
  settle();
  EXPECT_EQ(group(1), std::vector<Uuid>{});
  // Closing forgets the window's binding but keeps the record in storage, so the next window with
  // the same application and title is filed into group 1 again.
  EXPECT_TRUE(state().usedWorkingGroupWindows.empty());
  EXPECT_EQ(storedRecords(), Records{record});

  const auto next = open(kEditor, "Notes");
  EXPECT_EQ(group(1), std::vector<Uuid>{next->identity()});
}

TEST_F(MembershipTest, FewerGroupsEmptyTheRestAndMoreGroupsRestoreTheirWindowsFromRecords) {
  const std::vector<std::string> titles{"a", "b", "c", "d", "e"};
  // Records "a" to "e" go into groups 0 to 4. Only 0 to 2 are in range until the count is raised
  // to 5 on the following lines.
  for (int k = 0; k < 5; ++k) storeRecord(kEditor, k, titles[k]);
  startUp();
  std::vector<Uuid> windows;
  for (const auto& title : titles) windows.push_back(open(kEditor, title)->identity());
  send(UpdateUserMaxGroupNum{5});
  for (int k = 0; k < 5; ++k) ASSERT_EQ(groupsOf(windows[k]), Groups{k});

  // Lowering the count to 2 empties groups 2 to 4 and unbinds their windows, yet storage keeps all
  // five records and the new count is saved.
  send(UpdateUserMaxGroupNum{2});
  EXPECT_EQ(state().userMaxGroupNum, 2);
  EXPECT_EQ(settings.userGroupMaxCount(), 2);
  for (int k = 2; k < 5; ++k) {
    EXPECT_EQ(groupsOf(windows[k]), Groups{});
    EXPECT_FALSE(bindingOf(windows[k]));
  }
  EXPECT_EQ(storedRecords().size(), 5u) << "the records of emptied groups stay";

  // Raising the count back re-matches the kept records, so each window returns to its own group
  // with its binding.
  send(UpdateUserMaxGroupNum{5});
  EXPECT_EQ(settings.userGroupMaxCount(), 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(groupsOf(windows[k]), Groups{k});
    EXPECT_EQ(bindingOf(windows[k])->title, titles[k]);
  }
}

TEST_F(MembershipTest, GroupsAreResortedOnActivationOnlyWhileThePanelIsShown) {
  startUp();
  const auto first = open(kEditor, "one");
  const auto second = open(kEditor, "two");
  send(AddToGroup{first, 0});
  send(AddToGroup{second, 0});

  focus(second);
  // With the panel hidden, activating a window does not reorder the group; it stays in filing
  // order.
  EXPECT_EQ(group(0), (std::vector<Uuid>{first->identity(), second->identity()}));

  // Once the panel counts as shown, the most recently activated window moves to the front.
  panelShown = true;
  focus(first);
  focus(second);
  EXPECT_EQ(group(0), (std::vector<Uuid>{second->identity(), first->identity()}));
}

// An application's windows are announced again 1.0 s after it launches. A
// bound window must keep its one group even when a second unbound record of
// its application carries the same title.
TEST_F(MembershipTest, LaunchAnnouncementAgainLeavesABoundWindowInItsOneGroup) {
  const auto own = storeRecord(kEditor, 0, "Notes");
  storeRecord(kEditor, 2, "Notes");
  startUp();
  const auto window = open(kEditor, "Notes");
  ASSERT_EQ(groupsOf(window->identity()), Groups{0});

  reduced.clear();
  // Advancing by the launch delay replays the window announcement. The replay must not bind the
  // window to the spare unbound group-2 "Notes" record.
  scheduler.advance(WindowEventDispatch::kLaunchDelay);

  ASSERT_EQ(reduced, std::vector<WorkingGroupAction>{WindowCreated{window}});
  EXPECT_EQ(groupsOf(window->identity()), Groups{0});
  EXPECT_EQ(bindingOf(window->identity()), own);
}

// A fetch that failed, or a record deleted behind the store's back, unbinds a
// window but leaves it in its group; neither matching it again nor restoring
// more groups may file it a second time.
TEST_F(MembershipTest, FiledWindowThatLostItsRecordIsNotFiledIntoASecondGroup) {
  const auto own = storeRecord(kEditor, 0, "Notes");
  storeRecord(kEditor, 2, "Final");
  storeRecord(kEditor, 4, "Final");
  startUp();
  const auto window = open(kEditor, "Notes");

  // Deleting the record directly unbinds the window but leaves it in group 0. The retitle then
  // matches unbound "Final" records in groups 2 and 4, and neither may file it again.
  send(RemoveWorkingGroupWindow{own});
  ASSERT_FALSE(bindingOf(window->identity()));
  sim.setTitle(window, "Final");
  settle();
  EXPECT_EQ(groupsOf(window->identity()), Groups{0});

  // With a count of 5, group 4's "Final" record comes into range; restoring from records must
  // still skip the window.
  send(UpdateUserMaxGroupNum{5});
  EXPECT_EQ(groupsOf(window->identity()), Groups{0});
}

}  // namespace
}  // namespace tilora::testing
