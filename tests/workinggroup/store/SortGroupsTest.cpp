/*
 * Checks sortGroups against windows on a simulated desktop: filed groups come back with their
 * members, recently activated windows first, and the trailing group is rebuilt from the front-most
 * application and group index given. The fixture launches an editor, a viewer, the program itself
 * and an application without a bundle id; open() records each window in the known list that the
 * sort context carries.
 */
#include "workinggroup/SortGroups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"

namespace tilora {
namespace {

using Ids = std::vector<Uuid>;

class SortGroupsTest : public ::testing::Test {
 protected:
  static inline const std::string kOwn = "org.tilora.Tilora";
  static inline const std::string kEditor = "org.example.Editor";
  static inline const std::string kViewer = "org.example.Viewer";

  WindowRef open(const SimDesktop::ApplicationPtr& app, const std::string& title) {
    auto window = sim.openWindow(app, title, {0, 0, 400, 300});
    known.push_back(window);
    return window;
  }

  // Defaults to no recent windows and kOwn as the program's own bundle id; passing std::nullopt
  // for own covers a program without one.
  GroupSortContext context(Ids recent = {}, std::optional<std::string> own = kOwn) const {
    return {.knownWindows = known, .recentWindowIds = std::move(recent), .ownBundleId = own};
  }

  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  SimDesktop::ApplicationPtr editor = sim.launchApplication(kEditor);
  SimDesktop::ApplicationPtr viewer = sim.launchApplication(kViewer);
  SimDesktop::ApplicationPtr self = sim.launchApplication(kOwn);
  SimDesktop::ApplicationPtr nameless = sim.launchApplication(std::nullopt);
  std::vector<WindowRef> known;
};

TEST_F(SortGroupsTest, RecentlyActivatedWindowsComeFirstAndTheRestKeepTheirOrder) {
  const Uuid w1 = open(editor, "1")->identity();
  const Uuid w2 = open(editor, "2")->identity();
  const Uuid w3 = open(editor, "3")->identity();
  const Uuid elsewhere = Uuid::random();

  // elsewhere is in no group and is ignored; w3 then w1 lead in recency order and w2 follows.
  const auto sorted =
      sortGroups({{w1, w2, w3}, {}}, std::nullopt, std::nullopt, context({elsewhere, w3, w1}));

  EXPECT_EQ(sorted[0], (Ids{w3, w1, w2}));
}

TEST_F(SortGroupsTest, TrailingGroupFollowsThePanelsMode) {
  const Uuid e1 = open(editor, "e1")->identity();
  const Uuid v1 = open(viewer, "v1")->identity();
  const Uuid e2 = open(editor, "e2")->identity();
  const Uuid own = open(self, "Preferences")->identity();
  const Uuid n1 = open(nameless, "n1")->identity();
  // v1 and e2 are filed in groups 0 and 1, group 2 is empty, and the last group holds an id of no
  // known window, which appears in no expected trailing group.
  const WorkingGroups groups{{v1}, {e2}, {}, {Uuid::random()}};

  struct Case {
    const char* name;
    std::optional<std::string> application;
    std::optional<int> index;
    std::optional<std::string> ownBundle;
    Ids trailing;
  };
  const std::vector<Case> cases{
      {"all groups: every other program's unfiled window",
       std::nullopt,
       std::nullopt,
       kOwn,
       {e1, n1}},
      {"all groups whatever the index", std::nullopt, 1, kOwn, {e1, n1}},
      {"own program without id: unnamed windows are its own",
       std::nullopt,
       std::nullopt,
       std::nullopt,
       {e1, own}},
      {"front-most application's windows", kEditor, std::nullopt, kOwn, {e1, e2}},
      {"one group", kEditor, 0, kOwn, {v1}},
      {"one empty group", kEditor, 2, kOwn, {}},
  };
  for (const auto& c : cases) {
    const auto sorted = sortGroups(groups, c.application, c.index, context({}, c.ownBundle));
    // No recent ids are given, so groups 0 and 1 must come back exactly as passed in while only
    // the trailing group varies.
    EXPECT_EQ(sorted.back(), c.trailing) << c.name;
    EXPECT_EQ(sorted[0], groups[0]) << c.name;
    EXPECT_EQ(sorted[1], groups[1]) << c.name;
  }
}

TEST_F(SortGroupsTest, TrailingGroupIsSortedByRecencyToo) {
  const Uuid e1 = open(editor, "e1")->identity();
  const Uuid e2 = open(editor, "e2")->identity();

  // e2 is the only recent window, so it moves ahead of e1.
  const auto sorted = sortGroups({{}, {}}, kEditor, std::nullopt, context({e2}));

  EXPECT_EQ(sorted.back(), (Ids{e2, e1}));
}

TEST_F(SortGroupsTest, NoGroupsStayNoGroups) {
  open(editor, "e1");
  // No groups in means no groups out, even with known windows.
  EXPECT_TRUE(sortGroups({}, std::nullopt, std::nullopt, context()).empty());
}

}  // namespace
}  // namespace tilora
