/*
 * Tests CoreDataUtils, which opens the object store at a given path, ends the process when it
 * cannot, and saves pending changes with logging. A failed save goes to the debug log, but it is
 * reported on standard error only once until a save succeeds again. The mirror tests turn stored
 * records into plain values: absent strings become empty except a shortcut's key, and a ruled
 * app's rule handle reads the stored rule live. A second sqlite connection holding an exclusive
 * transaction is used to make saves fail.
 */
#include "store/CoreDataUtils.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "arch/DebugLog.h"
#include "store/LayoutMirror.h"
#include "store/RuledAppMirror.h"
#include "store/ShortcutMirror.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

using testing::TempDir;

TEST(CoreDataUtilsDeathTest, UnreadableStoreEndsTheProcessWithUnresolvedError) {
  TempDir dir;
  auto file = dir / "Tilora3.sqlite";
  testing::writeFile(file, std::string(2048, 'z'));
  // The 2048-byte file is not a database, so construction exits with EXIT_FAILURE and a message
  // naming the path and an error code. The file is left byte for byte as it was.
  EXPECT_EXIT(CoreDataUtils{file}, ::testing::ExitedWithCode(EXIT_FAILURE),
              "^Unresolved error .*, \\{path = .*Tilora3.sqlite, code = ");
  EXPECT_EQ(testing::readFile(file), std::string(2048, 'z'));
}

TEST(CoreDataUtilsTest, SaveWithNothingPendingLogsNothing) {
  TempDir dir;
  CoreDataUtils utils(dir / "Tilora3.sqlite");
  std::vector<std::string> lines;
  // The debug log must be enabled and given a sink before lines can be captured. Both are reset
  // afterwards, so later tests start with the log off and no sink.
  setDebugLogEnabled(true);
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  utils.save();
  setDebugLogSink({});
  setDebugLogEnabled(false);
  EXPECT_TRUE(lines.empty());
}

TEST(CoreDataUtilsTest, FailedSaveIsLoggedAndKeptForTheNextSave) {
  TempDir dir;
  auto file = dir / "Tilora3.sqlite";
  CoreDataUtils utils(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The exclusive transaction on a second connection makes the store's saves fail until it is
  // rolled back.
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);

  std::vector<std::string> lines;
  setDebugLogEnabled(true);
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  utils.container().insert(ExtraApp{"org.example.A"});
  utils.save();
  setDebugLogSink({});
  setDebugLogEnabled(false);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Unresolved error ", 0), 0u);
  // The failed save leaves the insert pending, so the save after the rollback writes it and clears
  // hasChanges.
  EXPECT_TRUE(utils.container().hasChanges());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  utils.save();
  EXPECT_FALSE(utils.container().hasChanges());
}

// A full disk or a lock held elsewhere: the user hears of it once, not at
// every save, and again after a save went through.
TEST(CoreDataUtilsTest, FailedSavesAreSaidOnceOnStandardError) {
  TempDir dir;
  auto file = dir / "Tilora3.sqlite";
  CoreDataUtils utils(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);

  ::testing::internal::CaptureStderr();
  utils.container().insert(ExtraApp{"org.example.A"});
  utils.save();
  utils.container().insert(ExtraApp{"org.example.B"});
  utils.save();
  std::string said = ::testing::internal::GetCapturedStderr();
  // Two failed saves in a row produce a single line, and it begins with the path that could not be
  // written.
  EXPECT_EQ(said.rfind("tilora: Changes cannot be saved to " + file.string(), 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  ::testing::internal::CaptureStderr();
  // This save succeeds, which allows the message again, so the next failure is reported once more
  // as one line in this capture.
  utils.save();
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  utils.container().insert(ExtraApp{"org.example.C"});
  utils.save();
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST(MirrorTest, AbsentStringsBecomeEmptyExceptAShortcutKey) {
  TempDir dir;
  CoreDataUtils utils(dir / "Tilora3.sqlite");
  auto& store = utils.container();
  auto ruleId = store.insert(Rule{});
  // Records constructed empty give empty strings in their mirrors, but a shortcut's key stays
  // nullopt.
  EXPECT_EQ(RuleMirror::from(ruleId, *store.find<Rule>(ruleId)).monitors, "");
  auto layoutId = store.insert(Layout{});
  auto layout = LayoutMirror::from(layoutId, *store.find<Layout>(layoutId));
  EXPECT_EQ(layout.bundleID, "");
  EXPECT_EQ(layout.windowTitles, "");
  auto shortcutId = store.insert(Shortcut{});
  EXPECT_EQ(ShortcutMirror::from(shortcutId, *store.find<Shortcut>(shortcutId)).key, std::nullopt);
}

TEST(MirrorTest, RuledAppRuleHandleFollowsTheStoredRule) {
  TempDir dir;
  CoreDataUtils utils(dir / "Tilora3.sqlite");
  auto& store = utils.container();
  auto ruleId = store.insert(Rule{.value = 1});
  RuledApp app{.bundleID = "org.example.A", .rule = ruleId};
  // The mirror holds a handle to the rule, so the later update and removal both show through
  // current(). Mirrors built from the same record compare equal.
  auto mirror = RuledAppMirror::from(app, store);
  ASSERT_TRUE(mirror.rule);
  store.update(ruleId, Rule{.value = 7});
  EXPECT_EQ(mirror.rule->current()->value, 7);
  EXPECT_EQ(mirror, RuledAppMirror::from(app, store));
  // A ruled app without a rule gives an empty handle, so its mirror differs from one that has a
  // rule.
  EXPECT_NE(mirror, RuledAppMirror::from(RuledApp{.bundleID = "org.example.A"}, store));
  store.remove(ruleId);
  EXPECT_EQ(mirror.rule->current(), std::nullopt);
}

}  // namespace
}  // namespace tilora
