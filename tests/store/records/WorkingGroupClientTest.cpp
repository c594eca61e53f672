/*
 * Exercises WorkingGroupClient, which records windows of a simulated desktop as bundle identifier,
 * group index and title in a reopenable store file. add and sampleAdd read the bundle identifier
 * and current title from a live window. match picks a candidate record for a window, and update
 * and remove edit records by id; each of add, update and remove emits every record. Text
 * comparisons go through the TextEquivalence the client is built with, so a new equivalence takes
 * effect only after a reopen rebuilds the client.
 */
#include "store/WorkingGroupClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"
#include "support/StoreFile.h"

namespace tilora {
namespace {

using testing::emitted;
using Windows = WorkingGroupClient::Windows;
using OptionalString = std::optional<std::string>;

class WorkingGroupClientTest : public ::testing::Test {
 protected:
  ObjectStore& store() { return file.store(); }

  WindowRef open(const SimDesktop::ApplicationPtr& application, std::string title) {
    return desktop.openWindow(application, std::move(title), Rect{0, 0, 400, 300});
  }

  // Stores a record as another writer would, bypassing the client.
  WorkingGroupWindowMirror insert(OptionalString bundleID, std::int32_t groupIndex,
                                  OptionalString title) {
    // Saved at once so tests can check that the client leaves nothing pending; reading the record
    // back gives the mirror the client would emit.
    auto id = store().insert(WorkingGroupWindow{bundleID, groupIndex, title});
    file.data().save();
    return WorkingGroupWindowMirror::from(id, *store().find<WorkingGroupWindow>(id));
  }

  // A copy of `record` carrying another group and title.
  static WorkingGroupWindowMirror retitled(WorkingGroupWindowMirror record, std::int32_t groupIndex,
                                           std::string title) {
    // Only group and title change; the id and bundle identifier are kept, so the copy still
    // targets the same record.
    record.groupIndex = groupIndex;
    record.title = std::move(title);
    return record;
  }

  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  SimDesktop::ApplicationPtr editor = desktop.launchApplication("org.example.Editor");
  SimDesktop::ApplicationPtr viewer = desktop.launchApplication("org.example.Viewer");
  // An application with no bundle identifier, whose windows the client neither stores nor matches.
  SimDesktop::ApplicationPtr nameless = desktop.launchApplication(std::nullopt);
  // Read by the callback below when the client is built, so a test that changes it must reopen the
  // file.
  TextEquivalence equivalence = exactTextEquality;
  // Declared before file so that it exists when file is initialized with the callback that assigns
  // it.
  WorkingGroupClient client;
  testing::StoreFile file{
      [this](CoreDataUtils& data) { client = WorkingGroupClient::live(data, equivalence); }};
};

TEST_F(WorkingGroupClientTest, SampleAddStoresEveryCallAsItsOwnRecordUnderAPermanentId) {
  auto window = open(editor, "Notes");

  // Two calls for one window are not deduplicated; each gets its own record.
  auto first = client.sampleAdd(window, 2);
  auto second = client.sampleAdd(window, 2);

  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, (WorkingGroupWindowMirror{first->id, "org.example.Editor", 2, "Notes"}));
  EXPECT_NE(first->id, second->id);
  // Both records are already saved, which is why their ids survive the reopen.
  EXPECT_FALSE(store().hasChanges());
  file.reopen();
  EXPECT_EQ(emitted(client.all()), (Windows{*first, *second}));
}

TEST_F(WorkingGroupClientTest, AddEmitsEveryRecordWithTheNewOneLast) {
  auto earlier = insert("org.example.Viewer", 0, "Photo");

  auto list = emitted(client.add(open(editor, ""), 1));

  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], earlier);
  EXPECT_EQ(list[1], (WorkingGroupWindowMirror{list[1].id, "org.example.Editor", 1, ""}));
  // Checked on the stored record itself, where an absent title and an empty one differ.
  EXPECT_EQ(store().find<WorkingGroupWindow>(list[1].id)->title, OptionalString(""))
      << "an untitled window is stored with an empty title, not without one";
}

TEST_F(WorkingGroupClientTest, WindowWithoutBundleIdentifierIsNeitherStoredNorMatched) {
  // A stored record with an empty bundle identifier and the same title must still not match a
  // window that has none.
  auto before = Windows{insert("", 0, "Notes")};
  auto window = open(nameless, "Notes");

  EXPECT_EQ(client.sampleAdd(window, 1), std::nullopt);
  EXPECT_EQ(emitted(client.add(window, 1)), before);
  EXPECT_FALSE(store().hasChanges());
  EXPECT_EQ(client.match(window, before), std::nullopt);
}

TEST_F(WorkingGroupClientTest, MatchTakesTheFirstCandidateOfTheSameApplicationAndExactTitle) {
  // The ids are blank because match compares only bundle identifier and title, and the tests read
  // the group of the first hit.
  const Windows candidates{
      {RecordId{}, "org.example.Viewer", 0, "Notes"},
      {RecordId{}, "org.example.Editor", 4, "notes"},
      {RecordId{}, "org.example.Editor", 1, "Notes"},
      {RecordId{}, "org.example.Editor", 3, "Notes"},
      {RecordId{}, "org.example.Editor", 5, ""},
  };
  struct Case {
    SimDesktop::ApplicationPtr application;
    std::string title;
    std::optional<std::int32_t> group;
  };
  // Editor "Notes" hits groups 1 and 3 and must return 1, the earlier one; the later cases show
  // that letter case, a missing character and a trailing space each break the match.
  const std::vector<Case> cases{
      {editor, "Notes", 1},
      {editor, "", 5},
      {viewer, "Notes", 0},
      {viewer, "notes", std::nullopt},
      {editor, "NOTES", std::nullopt},
      {editor, "Note", std::nullopt},
      {editor, "Notes ", std::nullopt},
      {editor, "Notes 2", std::nullopt},
  };
  for (const auto& c : cases) {
    auto found = client.match(open(c.application, c.title), candidates);
    EXPECT_EQ(found ? std::optional(found->groupIndex) : std::nullopt, c.group)
        << c.application->bundleIdentifier().value_or("") << " '" << c.title << "'";
  }
  EXPECT_EQ(client.match(open(editor, "Notes"), {}), std::nullopt);
}

TEST_F(WorkingGroupClientTest, MatchReadsTheWindowsCurrentTitle) {
  auto record = insert("org.example.Editor", 2, "Report");
  auto window = desktop.openWindow(editor, "", Rect{0, 0, 400, 300});
  // The window opened untitled; after setTitle the same call matches, so match reads the title on
  // each call.
  EXPECT_EQ(client.match(window, {record}), std::nullopt);

  desktop.setTitle(window, "Report");
  EXPECT_EQ(client.match(window, {record}), record);
}

TEST_F(WorkingGroupClientTest, UpdateRewritesGroupAndTitleAndRemovesTheRecordItNowDuplicates) {
  auto a = insert("org.example.Editor", 0, "Draft");
  insert("org.example.Editor", 2, "Final");
  auto otherApp = insert("org.example.Viewer", 1, "Final");
  auto unrelated = insert("org.example.Editor", 4, "Notes");
  // The change also carries another bundle identifier, which update ignores: the record stays an
  // Editor one.
  auto change = retitled(a, 2, "Final");
  change.bundleID = "org.example.Other";

  // Retitling a to Editor "Final" duplicates the group-2 Editor record, which is deleted; Viewer's
  // "Final" belongs to another application and stays.
  auto list = emitted(client.update(change));

  auto updated = WorkingGroupWindowMirror{a.id, "org.example.Editor", 2, "Final"};
  EXPECT_EQ(list, (Windows{updated, otherApp, unrelated}));
  EXPECT_FALSE(store().hasChanges());
  file.reopen();
  EXPECT_EQ(emitted(client.all()), list);
}

TEST_F(WorkingGroupClientTest, UpdateCountsAnAbsentStringEqualOnlyToAnAbsentOne) {
  auto a = insert(std::nullopt, 0, "Draft");
  insert(std::nullopt, 1, "Final");
  auto emptyBundle = insert("", 2, "Final");
  auto noTitle = insert(std::nullopt, 3, std::nullopt);
  insert(std::nullopt, 4, "");
  // The mirror shows the absent bundle as empty, yet update still compares against the stored
  // absent value.
  ASSERT_EQ(a.bundleID, "") << "the copy reads an absent bundle identifier as empty";

  // This removes the other absent-bundle "Final" although its group is 1, so group is not
  // compared, while the empty-bundle "Final" stays; the next update removes the absent-bundle
  // empty title but not the record with no title.
  emitted(client.update(retitled(a, 0, "Final")));
  auto list = emitted(client.update(retitled(a, 0, "")));

  EXPECT_EQ(list, (Windows{retitled(a, 0, ""), emptyBundle, noTitle}));
  EXPECT_EQ(store().find<WorkingGroupWindow>(a.id)->bundleID, std::nullopt);
}

TEST_F(WorkingGroupClientTest, RemoveOrUpdateOfAGoneRecordOrAnotherEntityChangesNothing) {
  auto kept = insert("org.example.Editor", 1, "Notes");
  auto gone = insert("org.example.Editor", 2, "Draft");
  EXPECT_EQ(emitted(client.remove(gone)), Windows{kept});
  auto rule = store().insert(Rule{});
  file.data().save();
  auto notAWindow = WorkingGroupWindowMirror{rule, "org.example.Editor", 3, "Notes"};

  // A gone id, the same id with other fields, and the id of a Rule each leave the single kept
  // record and write nothing.
  for (const auto& record : {gone, retitled(gone, 1, "Notes"), notAWindow}) {
    EXPECT_EQ(emitted(client.remove(record)), Windows{kept});
    EXPECT_EQ(emitted(client.update(record)), Windows{kept});
    EXPECT_FALSE(store().hasChanges());
  }
  // The Rule under that id must survive remove.
  EXPECT_NE(store().find<Rule>(rule), nullptr);
}

// Stands in for a platform's canonical equivalence: "é" precomposed equals "e"
// followed by the combining acute accent.
bool composedAcuteEquality(std::string_view a, std::string_view b) {
  // Rewrites every decomposed occurrence into the composed form, searching again from the start
  // after each replacement, then compares the two results.
  auto compose = [](std::string_view text) {
    std::string out(text);
    for (auto at = out.find("e\xCC\x81"); at != std::string::npos; at = out.find("e\xCC\x81")) {
      out.replace(at, 3, "\xC3\xA9");
    }
    return out;
  };
  return compose(a) == compose(b);
}

TEST_F(WorkingGroupClientTest, MatchAndUpdateCompareTextsWithTheGivenEquivalence) {
  // The client captures the equivalence when it is built, so the file is reopened to rebuild it.
  equivalence = composedAcuteEquality;
  file.reopen();
  auto composed = insert("org.example.Editor", 1, "Caf\xC3\xA9");
  auto other = insert("org.example.Editor", 2, "Menu");
  auto window = open(editor, "Cafe\xCC\x81");

  EXPECT_EQ(client.match(window, {composed}), composed);
  // Renaming other to the decomposed spelling makes it equal to the composed record, which update
  // deletes as a duplicate.
  auto list = emitted(client.update(retitled(other, 2, "Cafe\xCC\x81")));
  EXPECT_EQ(list, Windows{retitled(other, 2, "Cafe\xCC\x81")});
}

}  // namespace
}  // namespace tilora
