/*
 * Pins the on-disk format 1 of the SQLite store against a fixture file. writeFormatRecords builds
 * one filled and one default record of each entity. The tests check that the fixture opens to
 * exactly those records, and that a new store given the same records holds the same format number,
 * schema and rows with their storage classes. A third test checks that changes saved into a copy
 * of the fixture read back. contentsOf dumps a file through SQLite directly, with rowsOf and
 * storedValue turning each row into text.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "store/ObjectStore.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

using testing::TempDir;

// A store file of format 1 as an earlier build wrote it: `writeFormatRecords`
// on a new store, its identifier then set to a fixed one. Users have such
// files: this build must read them as they were and write what that build wrote.
const std::filesystem::path kFormat1File = TILORA_STORE_FIXTURES "/Tilora3-format1.sqlite";
// The identifier held in the fixture; RecordIds that point into it, and their URIs, are built from
// it.
constexpr const char* kFormat1Identifier = "60D7B8F5-1C52-4F3E-9A4D-CB3E2F4F8E11";

// Every column holds a value other than its neutral one in some row, and
// every string column is null in some row. The second rule is deleted, so its
// row is not reused and the hotkey that had it has none.
void writeFormatRecords(ObjectStore& store) {
  // Each entity gets one filled record and one left at its defaults, so both set values and nulls
  // reach the file.
  store.insert(ExtraApp{"org.example.Extra"});
  store.insert(ExtraApp{});
  store.insert(Layout{.bundleID = "org.example.Editor",
                      .h = 0.5,
                      .index = 2,
                      .isFullscreen = true,
                      .monitors = "37D8832A-2D66-02CA-B9F7-8F30A301B230",
                      .w = 0.25,
                      .windowTitles = "notes.txt\nplan \xe2\x80\x94 draft",
                      .x = 0.125,
                      .y = -0.75});
  store.insert(Layout{});
  // 1 << 40 needs more than 32 bits, so the value column must keep a full 64-bit integer.
  auto kept = store.insert(
      Rule{.column = 2, .mode = 1, .monitors = "DELL U2720Q", .row = 1, .value = 1LL << 40});
  auto gone = store.insert(Rule{.column = 1, .value = -3});
  store.insert(RuledApp{
      .bundleID = "org.example.Editor", .deactivated = true, .mainOnly = true, .rule = kept});
  store.insert(RuledApp{});
  store.insert(Shortcut{.doubledModifiers = true,
                        .enabled = true,
                        .key = "Left",
                        .modifiers = 0x0900,
                        .type = 4,
                        .rule = kept});
  // Points at the rule removed below; once that rule is gone, this shortcut reads back with no
  // rule.
  store.insert(Shortcut{.type = 7, .rule = gone});
  store.insert(WorkingGroupWindow{
      .bundleID = "org.example.Term", .groupIndex = 2, .title = "~/src \xe2\x80\x94 zsh"});
  store.insert(WorkingGroupWindow{});
  // Saving first gives the second rule row 2 in the file. Removing it afterwards leaves that row
  // unused, so the next rule inserted gets row 3.
  ASSERT_EQ(store.save(), std::nullopt);
  store.remove(gone);
  ASSERT_EQ(store.save(), std::nullopt);
}

// Copies the fixture into `dir`: opening a store file changes it.
std::filesystem::path copyOfFormat1File(const TempDir& dir) {
  auto file = dir / "Tilora3.sqlite";
  std::filesystem::copy_file(kFormat1File, file);
  return file;
}

// A value as SQLite keeps it: its storage class and its text.
std::string storedValue(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL:
      return "null";
    case SQLITE_INTEGER:
      return "integer " + std::to_string(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT: {
      char text[32];
      // %.17g prints enough digits for a double to read back exactly, so two reals compare equal
      // only if their values are equal.
      std::snprintf(text, sizeof text, "real %.17g", sqlite3_column_double(row, column));
      return text;
    }
    default:
      // Text and blob values are copied by their byte count, so bytes after an embedded zero are
      // kept. Both print with the label text.
      return "text " + std::string(reinterpret_cast<const char*>(sqlite3_column_blob(row, column)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
  }
}

// Each row of `sql`, its values separated by " | ".
std::vector<std::string> rowsOf(sqlite3* db, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      // The separator goes before every value but the first.
      row += (i ? " | " : "") + storedValue(statement, i);
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  return rows;
}

// What a store file holds: its format, its schema as SQL text and every row of
// every table, with each value's storage class. The store's own identifier,
// random in every new file, is left out.
std::vector<std::string> contentsOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // user_version carries the format number. The schema follows ordered by name, so two files list
  // it in the same order.
  auto contents = rowsOf(db, "PRAGMA user_version");
  auto schema = rowsOf(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
  contents.insert(contents.end(), schema.begin(), schema.end());
  sqlite3_stmt* tables = nullptr;
  // The Metadata schema is compared above but its rows are skipped, which is how the random
  // identifier stays out.
  sqlite3_prepare_v2(db,
                     "SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'Metadata' "
                     "ORDER BY name",
                     -1, &tables, nullptr);
  while (sqlite3_step(tables) == SQLITE_ROW) {
    std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
    contents.push_back(table + ":");
    // The name is quoted as an SQL identifier, and ordering by rowid gives both files the same row
    // order.
    auto rows = rowsOf(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
    contents.insert(contents.end(), rows.begin(), rows.end());
  }
  sqlite3_finalize(tables);
  sqlite3_close(db);
  return contents;
}

template <class Record>
std::vector<std::pair<std::int64_t, Record>> recordsOf(const ObjectStore& store) {
  std::vector<std::pair<std::int64_t, Record>> records;
  for (const auto& stored : store.fetchAll<Record>()) {
    // Each record is paired with its row number, in the order fetchAll gives.
    records.emplace_back(stored.id.row(), stored.value);
  }
  return records;
}

TEST(StoreFormatTest, AFormat1FileReadsAsItWasWritten) {
  TempDir dir;
  auto result = ObjectStore::open(copyOfFormat1File(dir));
  ASSERT_TRUE(result.store) << result.error;
  const auto& store = *result.store;
  // Row 1 of the rule table, the rule that the first ruled app and the first shortcut refer to.
  const RecordId rule(kFormat1Identifier, Entity::rule, 1);

  EXPECT_EQ(store.identifier(), kFormat1Identifier);
  // A record URI is the scheme, the store identifier, the entity name, and p followed by the row.
  EXPECT_EQ(rule.uri(), std::string("x-tilora://") + kFormat1Identifier + "/Rule/p1");
  EXPECT_EQ(recordsOf<ExtraApp>(store),
            (std::vector<std::pair<std::int64_t, ExtraApp>>{{1, {"org.example.Extra"}}, {2, {}}}));
  EXPECT_EQ(recordsOf<Layout>(store), (std::vector<std::pair<std::int64_t, Layout>>{
                                          {1,
                                           {.bundleID = "org.example.Editor",
                                            .h = 0.5,
                                            .index = 2,
                                            .isFullscreen = true,
                                            .monitors = "37D8832A-2D66-02CA-B9F7-8F30A301B230",
                                            .w = 0.25,
                                            .windowTitles = "notes.txt\nplan \xe2\x80\x94 draft",
                                            .x = 0.125,
                                            .y = -0.75}},
                                          {2, {}}}));
  // writeFormatRecords removes the second rule, so only row 1 remains.
  EXPECT_EQ(
      recordsOf<Rule>(store),
      (std::vector<std::pair<std::int64_t, Rule>>{
          {1, {.column = 2, .mode = 1, .monitors = "DELL U2720Q", .row = 1, .value = 1LL << 40}}}));
  EXPECT_EQ(
      recordsOf<RuledApp>(store),
      (std::vector<std::pair<std::int64_t, RuledApp>>{
          {1,
           {.bundleID = "org.example.Editor", .deactivated = true, .mainOnly = true, .rule = rule}},
          {2, {}}}));
  // The second shortcut's rule was removed, so it reads back with only its type.
  EXPECT_EQ(recordsOf<Shortcut>(store),
            (std::vector<std::pair<std::int64_t, Shortcut>>{{1,
                                                             {.doubledModifiers = true,
                                                              .enabled = true,
                                                              .key = "Left",
                                                              .modifiers = 0x0900,
                                                              .type = 4,
                                                              .rule = rule}},
                                                            {2, {.type = 7}}}));
  EXPECT_EQ(
      recordsOf<WorkingGroupWindow>(store),
      (std::vector<std::pair<std::int64_t, WorkingGroupWindow>>{
          {1, {.bundleID = "org.example.Term", .groupIndex = 2, .title = "~/src \xe2\x80\x94 zsh"}},
          {2, {}}}));
}

TEST(StoreFormatTest, ANewFileHoldsWhatAFormat1FileHolds) {
  TempDir dir;
  // The new directory does not exist yet, and opening must create it.
  auto file = dir / "new/Tilora3.sqlite";
  {
    // Opened inside a block so the store closes, and its file is complete, before contentsOf opens
    // it read-only.
    auto result = ObjectStore::open(file);
    ASSERT_TRUE(result.store) << result.error;
    writeFormatRecords(*result.store);
  }
  EXPECT_EQ(contentsOf(file), contentsOf(copyOfFormat1File(dir)));
}

TEST(StoreFormatTest, ChangesSavedIntoAFormat1FileReadBack) {
  TempDir dir;
  auto file = copyOfFormat1File(dir);
  RecordId added;
  {
    auto result = ObjectStore::open(file);
    ASSERT_TRUE(result.store) << result.error;
    auto& store = *result.store;
    // Appended after the fixture's rows; kept outside the block so the reopened store can be
    // checked against it.
    added = store.insert(Rule{.column = 3, .monitors = "HDMI-1"});
    RecordId app(kFormat1Identifier, Entity::ruledApp, 2);
    ASSERT_TRUE(store.update(app, RuledApp{.bundleID = "org.example.Term", .rule = added}));
    // Removing extra app 1 leaves only the default record, at row 2.
    ASSERT_TRUE(store.remove(RecordId(kFormat1Identifier, Entity::extraApp, 1)));
    ASSERT_EQ(store.save(), std::nullopt);
  }
  auto result = ObjectStore::open(file);
  ASSERT_TRUE(result.store) << result.error;
  const auto& store = *result.store;
  EXPECT_EQ(added.row(), 3);  // the deleted rule's row is not reused
  EXPECT_EQ(recordsOf<Rule>(store).back(),
            (std::pair<std::int64_t, Rule>{3, {.column = 3, .monitors = "HDMI-1"}}));
  EXPECT_EQ(
      recordsOf<RuledApp>(store).back(),
      (std::pair<std::int64_t, RuledApp>{2, {.bundleID = "org.example.Term", .rule = added}}));
  EXPECT_EQ(recordsOf<ExtraApp>(store), (std::vector<std::pair<std::int64_t, ExtraApp>>{{2, {}}}));
}

}  // namespace
}  // namespace tilora
