/*
 * Tests WindowClient, which keeps window layouts as Layout records in an object store saved to a
 * file, through the effects it returns. Each test seeds records with remember, which inserts and
 * saves them, then calls matchLayout, peekLayout or updateLayout and reads the one LayoutMirror
 * emitted. Matching hands back an unbound record with the window's title and monitor, or stores a
 * new one modelled on the application's other records. Peeking answers the same without storing,
 * and updating rewrites a record and removes its duplicates. Writes leave no pending changes, and
 * reopen checks that the file holds the same records.
 */
#include "store/WindowClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/EffectResults.h"
#include "support/TempDir.h"

namespace tilora {

// Readable failure messages.
void PrintTo(const LayoutMirror& m, std::ostream* os) {
  *os << "{" << m.id.uri() << " " << m.bundleID << " \"" << m.windowTitles << "\" @" << m.monitors
      << " (" << m.x << ", " << m.y << ", " << m.w << ", " << m.h << ") index " << m.index
      << (m.isFullscreen ? " full screen" : "") << "}";
}

// Printed in the field order of the Rect initializers below: x, y, width, height.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

using testing::TempDir;

const std::string kEditor = "org.example.Editor";
const std::string kViewer = "org.example.Viewer";
// Two distinct monitor identifiers; the tests only pass them on and compare them.
const std::string kLeft = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
const std::string kRight = "9C2A1D44-07B1-4E6F-8D3A-5B7C2E9F1A60";

// Distinct frames, so a test can tell which record's frame a window received; kWindowFrame is the
// frame the window itself reports.
const Rect kFrameA{0.0, 0.0, 0.5, 1.0};
const Rect kFrameB{0.5, 0.0, 0.5, 0.5};
const Rect kFrameV{0.25, 0.25, 0.5, 0.5};
const Rect kWindowFrame{0.1, 0.2, 0.3, 0.4};

Rect frameOf(const LayoutMirror& m) {
  return {m.x, m.y, m.w, m.h};
}

// Designated initializers must follow Layout's declaration order. Fields not named, such as the
// index and the full-screen flag, keep their defaults, which is why such records have index 0.
Layout layout(const std::string& bundle, const std::string& title, const std::string& monitors,
              Rect frame) {
  return {.bundleID = bundle,
          .h = frame.height,
          .monitors = monitors,
          .w = frame.width,
          .windowTitles = title,
          .x = frame.x,
          .y = frame.y};
}

class WindowClientTest : public ::testing::Test {
 protected:
  // Closes the store and opens its file again, as after a restart.
  void reopen() {
    // The client is emptied first and the utilities second, so the old store is closed before its
    // file is opened again, and the new client is built from the new utilities.
    client = {};
    utils.reset();
    utils = std::make_unique<CoreDataUtils>(file);
    client = WindowClient::live(*utils);
  }

  ObjectStore& store() { return utils->container(); }

  // Stores `record` as if an earlier session had written it.
  RecordId remember(const Layout& record) {
    // Saving right after the insert leaves the store without pending changes, the starting point
    // for every hasChanges check.
    RecordId id = store().insert(record);
    utils->save();
    return id;
  }

  std::vector<LayoutMirror> storedLayouts() {
    std::vector<LayoutMirror> mirrors;
    // Records come back in insertion order, which the order checks in the tests rely on.
    for (const auto& stored : store().fetchAll<Layout>()) {
      mirrors.push_back(LayoutMirror::from(stored.id, stored.value));
    }
    return mirrors;
  }

  // What the effect emits; it must emit at most once.
  static std::optional<LayoutMirror> emitted(const Effect<LayoutMirror>& effect) {
    auto results = testing::effectResults(effect);
    // A second emission would also fail the test rather than be silently ignored.
    EXPECT_LE(results.size(), 1u);
    if (results.empty()) return std::nullopt;
    return results.front();
  }

  std::optional<LayoutMirror> match(const std::string& bundle, const std::vector<RecordId>& used,
                                    const std::string& title, const std::string& monitors,
                                    Rect frame = kWindowFrame) {
    return emitted(client.matchLayout(bundle, used, title, monitors, frame));
  }

  // The bundle comes last here with a default, while updateLayout takes it before the monitors.
  std::optional<LayoutMirror> update(const RecordId& record, Rect frame, bool fullScreen,
                                     const std::string& title, const std::string& monitors,
                                     const std::string& bundle = kEditor) {
    return emitted(client.updateLayout(record, frame, fullScreen, title, bundle, monitors));
  }

  // The file is reopened and must hold exactly what the store held.
  void expectPersisted() {
    auto before = storedLayouts();
    reopen();
    EXPECT_EQ(storedLayouts(), before);
  }

  // Declaration order is construction order: the file path needs dir, utils needs the path, and
  // client needs utils.
  TempDir dir;
  std::filesystem::path file = dir / "Tilora3.sqlite";
  std::unique_ptr<CoreDataUtils> utils = std::make_unique<CoreDataUtils>(file);
  WindowClient client = WindowClient::live(*utils);
};

TEST_F(WindowClientTest, FirstWindowOfAnApplicationIsRememberedAtItsFrameWhenCalled) {
  // Only the effect is created here; nothing has been emitted yet.
  auto effect = client.matchLayout(kEditor, {}, "notes.txt", kLeft, kWindowFrame);

  // The record exists and is saved before the effect delivers anything.
  ASSERT_EQ(store().fetchAll<Layout>().size(), 1u);
  EXPECT_FALSE(store().hasChanges());

  auto result = emitted(effect);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id, store().fetchAll<Layout>()[0].id);
  EXPECT_EQ(result->bundleID, kEditor);
  EXPECT_EQ(result->windowTitles, "notes.txt");
  EXPECT_EQ(result->monitors, kLeft);
  EXPECT_EQ(frameOf(*result), kWindowFrame);
  // Index 1 because the new record is the application's only one.
  EXPECT_EQ(result->index, 1);
  EXPECT_FALSE(result->isFullscreen);
  reopen();
  EXPECT_EQ(storedLayouts(), std::vector<LayoutMirror>{*result});
}

TEST_F(WindowClientTest, ReopenedWindowGetsTheFirstUnboundRecordWithItsTitleAndMonitorUnchanged) {
  // The first two records differ in monitor and in application from the window matched below, so
  // they never match it.
  remember(layout(kEditor, "notes.txt", kRight, kFrameA));
  remember(layout(kViewer, "notes.txt", kLeft, kFrameV));
  RecordId first = remember(layout(kEditor, "notes.txt", kLeft, kFrameB));
  RecordId second = remember(layout(kEditor, "notes.txt", kLeft, kFrameA));
  reopen();
  auto before = storedLayouts();

  // Two unbound records match exactly, and the first in store order, frame B, is handed out.
  auto result = match(kEditor, {}, "notes.txt", kLeft);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id, first);
  EXPECT_EQ(frameOf(*result), kFrameB);

  result = match(kEditor, {first}, "notes.txt", kLeft);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->id, second);

  // Matching an existing record writes nothing.
  EXPECT_EQ(storedLayouts(), before);
  EXPECT_FALSE(store().hasChanges());
}

// A window without an unbound record of its own title and monitor gets a new
// record; its frame comes from the application's records not bound to open
// windows, and its index counts all of the application's records.
struct NewRecordCase {
  const char* name;
  std::vector<int> used;  // positions of stored records bound to open windows
  std::string bundle;
  std::string title;
  std::string monitors;
  // The frame the new record must get, from its model record or from the window.
  Rect expectedFrame;
  // Counts all of the application's records, bound ones and the new one included.
  int expectedIndex;
};

// Names the case in googletest's output.
void PrintTo(const NewRecordCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowClientNewRecordTest : public WindowClientTest,
                                  public ::testing::WithParamInterface<NewRecordCase> {};

TEST_P(WindowClientNewRecordTest, CreatesRecordForTitleAndMonitorFromTheRightFrame) {
  const auto& c = GetParam();
  // Positions 0 and 1 are editor records on kLeft with frames A and B; position 2 is the viewer's
  // only record, on kRight.
  std::vector<RecordId> stored = {
      remember(layout(kEditor, "a.txt", kLeft, kFrameA)),
      remember(layout(kEditor, "notes.txt", kLeft, kFrameB)),
      remember(layout(kViewer, "notes.txt", kRight, kFrameV)),
  };
  std::vector<RecordId> used;
  for (int position : c.used) used.push_back(stored[position]);

  auto result = match(c.bundle, used, c.title, c.monitors);
  ASSERT_TRUE(result);
  // The result must be a new record, not one of the seeded ones.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), result->id), 0);
  EXPECT_EQ(result->bundleID, c.bundle);
  EXPECT_EQ(result->windowTitles, c.title);
  EXPECT_EQ(result->monitors, c.monitors);
  EXPECT_EQ(frameOf(*result), c.expectedFrame);
  EXPECT_EQ(result->index, c.expectedIndex);
  ASSERT_EQ(storedLayouts().size(), 4u);
  EXPECT_EQ(storedLayouts().back(), *result);
  expectPersisted();
}

// A known title on another monitor copies record 1's frame B, and the index 3 counts two editor
// records plus the new one. When record 1 is bound it is neither exact match nor model, so the
// first unbound editor record, A, serves. With both bound, the window keeps its own frame, yet the
// index is still 3. The viewer's only record is its model with index 2, and an unknown application
// gets index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowClientNewRecordTest,
    ::testing::Values(
        NewRecordCase{"KnownTitleOnAnotherMonitorCopiesThatTitlesFrame",
                      {},
                      kEditor,
                      "notes.txt",
                      kRight,
                      kFrameB,
                      3},
        NewRecordCase{
            "NewTitleCopiesTheFirstRecordsFrame", {}, kEditor, "b.txt", kLeft, kFrameA, 3},
        NewRecordCase{"BoundRecordIsSkippedAsExactMatchAndAsModel",
                      {1},
                      kEditor,
                      "notes.txt",
                      kLeft,
                      kFrameA,
                      3},
        NewRecordCase{
            "FirstRecordBoundSoTheNextUnboundIsTheModel", {0}, kEditor, "b.txt", kLeft, kFrameB, 3},
        NewRecordCase{"AllRecordsBoundKeepsTheWindowsFrame",
                      {0, 1},
                      kEditor,
                      "notes.txt",
                      kLeft,
                      kWindowFrame,
                      3},
        NewRecordCase{"OtherApplicationsRecordsAreNeitherModelNorCounted",
                      {},
                      kViewer,
                      "notes.txt",
                      kLeft,
                      kFrameV,
                      2},
        NewRecordCase{"UnknownApplicationKeepsTheWindowsFrame",
                      {},
                      "org.example.New",
                      "notes.txt",
                      kLeft,
                      kWindowFrame,
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

// A window not shown yet is only told where showing it will put it: peeking
// gives what matching would (an exact record, or the record it would store,
// with no id) and stores nothing.
TEST_F(WindowClientTest, PeekingGivesWhatMatchingWouldAndStoresNothing) {
  const RecordId exact = remember(layout(kEditor, "notes.txt", kLeft, kFrameA));
  remember(layout(kEditor, "todo.txt", kRight, kFrameB));
  struct Case {
    std::string name;
    std::vector<RecordId> used;
    std::string title;
    std::string monitors;
  };
  const std::vector<Case> cases{{"exact", {}, "notes.txt", kLeft},
                                {"same title, other monitor", {}, "todo.txt", kLeft},
                                {"new title", {}, "new.txt", kLeft},
                                {"exact one bound", {exact}, "notes.txt", kLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew each time because the match at the end of the previous iteration stored a record.
    const auto before = storedLayouts();
    // Peeking comes before matching, so both see the same stored records.
    const auto peeked =
        emitted(client.peekLayout(kEditor, c.used, c.title, c.monitors, kWindowFrame));
    EXPECT_EQ(storedLayouts(), before);
    EXPECT_FALSE(store().hasChanges());
    auto matched = match(kEditor, c.used, c.title, c.monitors);
    ASSERT_TRUE(peeked && matched);
    // Only the exact case hands back a stored record; in the others the peek carries an empty id,
    // so the match's id is cleared before comparing.
    if (c.name != "exact") matched->id = RecordId{};
    EXPECT_EQ(*peeked, *matched);
  }
}

TEST_F(WindowClientTest, SecondWindowWithTheSameTitleGetsACopyThatTheNextUpdateMerges) {
  RecordId original = remember(layout(kEditor, "notes.txt", kLeft, kFrameB));
  auto first = match(kEditor, {}, "notes.txt", kLeft);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->id, original);

  // The only record is bound to the first window, so nothing is handed out
  // as a model: the second window stays where it is, under the same title
  // and monitor.
  auto second = match(kEditor, {original}, "notes.txt", kLeft);
  ASSERT_TRUE(second);
  EXPECT_NE(second->id, original);
  EXPECT_EQ(frameOf(*second), kWindowFrame);
  EXPECT_EQ(second->windowTitles, "notes.txt");
  EXPECT_EQ(second->monitors, kLeft);
  // Index 2 counts the original record and the new one.
  EXPECT_EQ(second->index, 2);

  // Moving the copy under the original's title and monitor removes the application's other records
  // with that title and monitor, the original included.
  auto moved = update(second->id, kFrameA, false, "notes.txt", kLeft);
  ASSERT_TRUE(moved);
  EXPECT_EQ(frameOf(*moved), kFrameA);
  EXPECT_EQ(store().find<Layout>(original), nullptr);

  // The first window's record is gone: its updates are no longer remembered.
  EXPECT_FALSE(update(original, kFrameV, false, "notes.txt", kLeft));
  EXPECT_FALSE(store().hasChanges());
  reopen();
  EXPECT_EQ(storedLayouts(), std::vector<LayoutMirror>{*moved});
}

TEST_F(WindowClientTest, UpdateWritesFrameTitleMonitorAndFullScreenButNotTheApplication) {
  RecordId record = remember(layout(kEditor, "notes.txt", kLeft, kFrameB));

  // A different bundle is passed, but the record keeps kEditor.
  auto result = update(record, kFrameV, true, "notes.txt (edited)", kRight, "org.example.Other");
  ASSERT_TRUE(result);
  // Aggregate order: id, bundle, width, height, x, y, index, full screen, monitors, titles. The
  // index stays 0, as remembered.
  LayoutMirror expected{record,    kEditor, kFrameV.width, kFrameV.height, kFrameV.x,
                        kFrameV.y, 0,       true,          kRight,         "notes.txt (edited)"};
  EXPECT_EQ(*result, expected);
  reopen();
  EXPECT_EQ(storedLayouts(), std::vector<LayoutMirror>{expected});
}

TEST_F(WindowClientTest, UpdateWritesWhenAnyOneValueDiffers) {
  struct Change {
    const char* name;
    Rect frame;
    bool fullScreen;
    std::string title;
    std::string monitors;
  };
  const std::vector<Change> changes = {
      {"x", {0.6, 0.0, 0.5, 0.5}, false, "notes.txt", kLeft},
      {"y", {0.5, 0.1, 0.5, 0.5}, false, "notes.txt", kLeft},
      {"width", {0.5, 0.0, 0.4, 0.5}, false, "notes.txt", kLeft},
      {"height", {0.5, 0.0, 0.5, 0.6}, false, "notes.txt", kLeft},
      {"full screen", kFrameB, true, "notes.txt", kLeft},
      {"title", kFrameB, false, "todo.txt", kLeft},
      {"monitor", kFrameB, false, "notes.txt", kRight},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    // Each change gets its own bundle, because an update removes the application's other records
    // with the same title and monitor, and every record here starts as notes.txt on kLeft.
    std::string bundle = std::string("org.example.") + change.name;
    RecordId record = remember(layout(bundle, "notes.txt", kLeft, kFrameB));

    auto result = emitted(client.updateLayout(record, change.frame, change.fullScreen, change.title,
                                              bundle, change.monitors));
    ASSERT_TRUE(result);
    EXPECT_EQ(frameOf(*result), change.frame);
    EXPECT_EQ(result->isFullscreen, change.fullScreen);
    EXPECT_EQ(result->windowTitles, change.title);
    EXPECT_EQ(result->monitors, change.monitors);
    // The stored record must equal what was emitted.
    EXPECT_EQ(LayoutMirror::from(record, *store().find<Layout>(record)), *result);
    EXPECT_FALSE(store().hasChanges());
  }
}

TEST_F(WindowClientTest, UpdateEmitsAndWritesNothingForNoChangeEmptyTitleOrMissingRecord) {
  Layout original = layout(kEditor, "notes.txt", kLeft, kFrameB);
  RecordId record = remember(original);
  RecordId deleted = remember(layout(kEditor, "old.txt", kLeft, kFrameA));
  // Saved after removal, so this id now names no record.
  store().remove(deleted);
  utils->save();
  // A record of another type, whose id is valid but is not a Layout.
  RecordId rule = store().insert(Rule{});
  utils->save();

  // Nothing differs from the stored record, so nothing is written.
  EXPECT_FALSE(update(record, kFrameB, false, "notes.txt", kLeft));
  // An empty title is refused even though the frame, full-screen flag and monitor all differ.
  EXPECT_FALSE(update(record, kFrameA, true, "", kRight));
  EXPECT_FALSE(update(deleted, kFrameA, false, "old.txt", kLeft));
  EXPECT_FALSE(update(rule, kFrameA, false, "notes.txt", kLeft));

  EXPECT_FALSE(store().hasChanges());
  ASSERT_EQ(store().fetchAll<Layout>().size(), 1u);
  EXPECT_EQ(*store().find<Layout>(record), original);
}

TEST_F(WindowClientTest, UpdateDeletesTheApplicationsOtherRecordsWithTheNewTitleAndMonitor) {
  RecordId record = remember(layout(kEditor, "a.txt", kRight, kFrameA));
  RecordId duplicate = remember(layout(kEditor, "notes.txt", kLeft, kFrameB));
  RecordId otherMonitor = remember(layout(kEditor, "notes.txt", kRight, kFrameB));
  RecordId otherApplication = remember(layout(kViewer, "notes.txt", kLeft, kFrameV));
  RecordId laterDuplicate = remember(layout(kEditor, "notes.txt", kLeft, kFrameV));
  RecordId otherTitle = remember(layout(kEditor, "notes", kLeft, kFrameB));

  // The editor's two notes.txt records on kLeft are removed. A different monitor, application or
  // title ("notes" is not "notes.txt") keeps a record, and the rest stay in insertion order.
  ASSERT_TRUE(update(record, kWindowFrame, false, "notes.txt", kLeft));

  std::vector<RecordId> kept;
  for (const auto& stored : store().fetchAll<Layout>()) kept.push_back(stored.id);
  EXPECT_EQ(kept, (std::vector<RecordId>{record, otherMonitor, otherApplication, otherTitle}));
  EXPECT_EQ(store().find<Layout>(duplicate), nullptr);
  EXPECT_EQ(store().find<Layout>(laterDuplicate), nullptr);
  expectPersisted();
}

}  // namespace
}  // namespace tilora
