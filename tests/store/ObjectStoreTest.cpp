/*
 * Tests ObjectStore, a sqlite-backed store of typed records addressed by RecordId. Inserts,
 * updates and removals stay pending in memory, are visible at once to find and fetchAll, and reach
 * the file only on save(), which announces the batch to change listeners. open() returns either
 * the store or an error with details, and it refuses a non-database file, another program's
 * database or one marked with a newer user_version, leaving the file untouched. Further tests
 * cover round trips across reopen, clearing relations on delete, row ids that are not reused,
 * no-op updates, failed saves that keep their changes, and the URI form of RecordId.
 */
#include "store/ObjectStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/TempDir.h"

namespace tilora {
namespace {

using testing::TempDir;

class ObjectStoreTest : public ::testing::Test {
 protected:
  // When opening fails, records a test failure with the error text, and hands back whatever store
  // the result held.
  std::unique_ptr<ObjectStore> open() {
    auto result = ObjectStore::open(file);
    EXPECT_TRUE(result.store) << result.error;
    return std::move(result.store);
  }

  TempDir dir;
  // The folders on this path do not exist yet, so open() must create them.
  std::filesystem::path file = dir / "data/tilora/Tilora3.sqlite";
};

TEST_F(ObjectStoreTest, FetchesSeePendingChangesInInsertionOrder) {
  auto store = open();
  auto first = store->insert(Rule{.column = 1});
  auto second = store->insert(Rule{.column = 2});
  auto third = store->insert(Rule{.column = 3});
  // fetchAll reflects the removal and the update before any save, and the remaining records keep
  // their insertion order.
  ASSERT_TRUE(store->remove(second));
  ASSERT_TRUE(store->update(first, Rule{.column = 7}));

  const auto& rules = store->fetchAll<Rule>();
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].id, first);
  EXPECT_EQ(rules[0].value.column, 7);
  EXPECT_EQ(rules[1].id, third);
  EXPECT_TRUE(store->hasChanges());
}

TEST_F(ObjectStoreTest, NothingReachesTheFileUntilSave) {
  {
    auto store = open();
    // The store is destroyed with the insert unsaved, so the next open sees no ExtraApp.
    store->insert(ExtraApp{"org.example.Unsaved"});
  }
  {
    auto store = open();
    EXPECT_TRUE(store->fetchAll<ExtraApp>().empty());
    store->insert(ExtraApp{"org.example.Saved"});
    // save() returns nullopt on success and an error otherwise.
    EXPECT_EQ(store->save(), std::nullopt);
    EXPECT_FALSE(store->hasChanges());
  }
  auto store = open();
  ASSERT_EQ(store->fetchAll<ExtraApp>().size(), 1u);
  EXPECT_EQ(store->fetchAll<ExtraApp>()[0].value.bundleID, "org.example.Saved");
}

TEST_F(ObjectStoreTest, CloseAndReopenFindsEveryRecordRelationAndUri) {
  std::vector<std::string> urisBefore;
  RecordId rule, ruledApp, shortcut;
  {
    auto store = open();
    store->insert(ExtraApp{"org.example.Extra"});
    // Every Layout field is given a distinct value, so the comparison after reopen shows that each
    // column was read back.
    store->insert(Layout{.bundleID = "org.example.Editor",
                         .h = 0.5,
                         .index = 2,
                         .isFullscreen = true,
                         .monitors = "37D8832A-2D66-02CA-B9F7-8F30A301B230",
                         .w = 0.25,
                         .windowTitles = "notes.txt",
                         .x = 0.125,
                         .y = 0.75});
    rule = store->insert(
        Rule{.column = 2, .mode = 1, .monitors = "DELL U2720Q", .row = 1, .value = 54});
    ruledApp =
        store->insert(RuledApp{.bundleID = "org.example.Editor", .mainOnly = true, .rule = rule});
    shortcut = store->insert(Shortcut{.doubledModifiers = false,
                                      .enabled = true,
                                      .key = "Left",
                                      .modifiers = 0x0900,
                                      .type = 4,
                                      .rule = rule});
    store->insert(
        WorkingGroupWindow{.bundleID = "org.example.Term", .groupIndex = 2, .title = "~"});
    ASSERT_EQ(store->save(), std::nullopt);
    // The URIs are taken after the save and must match the ones read after reopening, so a
    // record's id and URI stay stable across sessions.
    urisBefore = {rule.uri(), ruledApp.uri(), shortcut.uri()};
  }

  auto store = open();
  EXPECT_EQ(store->fetchAll<ExtraApp>().at(0).value.bundleID, "org.example.Extra");
  const auto& layout = store->fetchAll<Layout>().at(0).value;
  EXPECT_EQ(layout, (Layout{.bundleID = "org.example.Editor",
                            .h = 0.5,
                            .index = 2,
                            .isFullscreen = true,
                            .monitors = "37D8832A-2D66-02CA-B9F7-8F30A301B230",
                            .w = 0.25,
                            .windowTitles = "notes.txt",
                            .x = 0.125,
                            .y = 0.75}));
  const auto& storedRule = store->fetchAll<Rule>().at(0);
  EXPECT_EQ(storedRule.id, rule);
  EXPECT_EQ(storedRule.value.value, 54);
  EXPECT_EQ(store->fetchAll<RuledApp>().at(0).value.rule, rule);
  EXPECT_EQ(store->fetchAll<Shortcut>().at(0).value.rule, rule);
  EXPECT_EQ(store->fetchAll<WorkingGroupWindow>().at(0).value.title, "~");
  std::vector<std::string> urisAfter = {store->fetchAll<Rule>()[0].id.uri(),
                                        store->fetchAll<RuledApp>()[0].id.uri(),
                                        store->fetchAll<Shortcut>()[0].id.uri()};
  EXPECT_EQ(urisAfter, urisBefore);
  // fromUri turns the saved URI back into an id equal to the original.
  EXPECT_EQ(RecordId::fromUri(urisBefore[0]), rule);
}

TEST_F(ObjectStoreTest, ForeignTextIsStoredAndReadBackExactly) {
  // Quotes, SQL-like text, control and non-UTF-8 bytes, a string of 1048576 characters and the
  // empty string must all come back byte for byte, in insertion order.
  const std::vector<std::string> texts = {
      "it's \"quoted\"; DROP TABLE Layout; --",
      std::string("\x01\x02\x7f binary \xfe\xff junk", 18),
      std::string("bad utf-8: \xc3\x28 \xa0\xa1 \xf0\x28\x8c\x28"),
      std::string(1 << 20, 'T'),
      "",
  };
  {
    auto store = open();
    for (const auto& text : texts) {
      store->insert(WorkingGroupWindow{.bundleID = text, .groupIndex = 1, .title = text});
    }
    ASSERT_EQ(store->save(), std::nullopt);
  }
  auto store = open();
  const auto& records = store->fetchAll<WorkingGroupWindow>();
  ASSERT_EQ(records.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(records[i].value.title, texts[i]) << "text " << i;
    EXPECT_EQ(records[i].value.bundleID, texts[i]) << "text " << i;
  }
}

TEST_F(ObjectStoreTest, DeletingARuleLeavesItsAppsAndHotkeysWithoutARule) {
  {
    auto store = open();
    auto rule = store->insert(Rule{.value = 1});
    store->insert(RuledApp{.bundleID = "org.example.A", .rule = rule});
    store->insert(Shortcut{.type = 4, .rule = rule});
    // Removing a rule clears the rule reference in the RuledApp and Shortcut records that pointed
    // at it rather than deleting them, both while pending and after save and reopen.
    ASSERT_TRUE(store->remove(rule));
    EXPECT_EQ(store->fetchAll<RuledApp>().size(), 1u);
    EXPECT_EQ(store->fetchAll<RuledApp>()[0].value.rule, std::nullopt);
    EXPECT_EQ(store->fetchAll<Shortcut>()[0].value.rule, std::nullopt);
    ASSERT_EQ(store->save(), std::nullopt);
  }
  auto store = open();
  EXPECT_TRUE(store->fetchAll<Rule>().empty());
  EXPECT_EQ(store->fetchAll<RuledApp>().at(0).value.bundleID, "org.example.A");
  EXPECT_EQ(store->fetchAll<Shortcut>().at(0).value.rule, std::nullopt);
}

TEST_F(ObjectStoreTest, RowsAreNotReusedAfterDeleteAndReopen) {
  RecordId deleted;
  {
    auto store = open();
    store->insert(Rule{});
    deleted = store->insert(Rule{});
    ASSERT_EQ(store->save(), std::nullopt);
    // The inserts and then the removal are both saved, so after reopen a new insert gets a fresh
    // id instead of the deleted row's id.
    store->remove(deleted);
    ASSERT_EQ(store->save(), std::nullopt);
  }
  auto store = open();
  EXPECT_NE(store->insert(Rule{}), deleted);
}

TEST_F(ObjectStoreTest, AnnouncesEachBatchOnceWithInsertedUpdatedAndDeletedSets) {
  auto store = open();
  auto kept = store->insert(Rule{.value = 1});
  auto doomed = store->insert(Rule{.value = 2});
  ASSERT_EQ(store->save(), std::nullopt);

  std::vector<StoreChanges> announced;
  // The listener is added after the first save, so only the second batch is reported.
  store->addChangeListener([&](const StoreChanges& changes) { announced.push_back(changes); });
  auto added = store->insert(RuledApp{.bundleID = "org.example.A"});
  auto fleeting = store->insert(ExtraApp{"org.example.Gone"});
  store->update(kept, Rule{.value = 3});
  store->remove(doomed);
  // An object inserted and removed within one batch appears in no set. doomed is reported as
  // deleted with its last value 2, and kept is reported as updated with value 3.
  store->remove(fleeting);
  ASSERT_EQ(store->save(), std::nullopt);
  ASSERT_EQ(store->save(), std::nullopt);  // nothing pending: no announcement

  ASSERT_EQ(announced.size(), 1u);
  const auto& changes = announced[0];
  ASSERT_EQ(changes.inserted.size(), 1u);
  EXPECT_EQ(changes.inserted[0].id, added);
  ASSERT_EQ(changes.updated.size(), 1u);
  EXPECT_EQ(std::get<Rule>(changes.updated[0].value).value, 3);
  ASSERT_EQ(changes.deleted.size(), 1u);
  EXPECT_EQ(changes.deleted[0].id, doomed);
  EXPECT_EQ(std::get<Rule>(changes.deleted[0].value).value, 2);
}

TEST_F(ObjectStoreTest, WritingAnUnchangedValueIsNoChange) {
  auto store = open();
  auto rule = store->insert(Rule{.value = 1});
  ASSERT_EQ(store->save(), std::nullopt);
  // update returns true for an existing record, but with an equal value it leaves nothing pending.
  EXPECT_TRUE(store->update(rule, Rule{.value = 1}));
  EXPECT_FALSE(store->hasChanges());
}

TEST_F(ObjectStoreTest, LookupsOfAnotherEntityOrAMissingRecordFindNothing) {
  auto store = open();
  auto rule = store->insert(Rule{});
  // A record id carries its entity, so looking it up or updating it as a Layout fails. After
  // removal, both find and a second remove report nothing.
  EXPECT_EQ(store->find<Layout>(rule), nullptr);
  EXPECT_FALSE(store->update(rule, Layout{}));
  store->remove(rule);
  EXPECT_EQ(store->find<Rule>(rule), nullptr);
  EXPECT_FALSE(store->remove(rule));
}

TEST_F(ObjectStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
  auto store = open();
  store->insert(ExtraApp{"org.example.A"});
  ASSERT_EQ(store->save(), std::nullopt);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The second connection's exclusive transaction locks the file, so this save fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->insert(ExtraApp{"org.example.B"});
  EXPECT_NE(store->save(), std::nullopt);
  EXPECT_TRUE(store->hasChanges());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Once the lock is released, the kept insert is saved, so a fresh open finds both records.
  EXPECT_EQ(store->save(), std::nullopt);
  store.reset();
  EXPECT_EQ(open()->fetchAll<ExtraApp>().size(), 2u);
}

class ObjectStoreOpenFailureTest : public ObjectStoreTest {
 protected:
  // Writes the given bytes where the store would live, then checks that open() refuses them with
  // an error and details naming the path, and that the file is unchanged.
  void expectRefusedAndUntouched(const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    testing::writeFile(file, bytes);
    auto result = ObjectStore::open(file);
    EXPECT_EQ(result.store, nullptr);
    EXPECT_FALSE(result.error.empty());
    EXPECT_NE(result.details.find(file.string()), std::string::npos);
    EXPECT_EQ(testing::readFile(file), bytes);
  }
};

TEST_F(ObjectStoreOpenFailureTest, RefusesAFileThatIsNotADatabase) {
  expectRefusedAndUntouched(std::string(4096, 'x') + "not a database at all");
}

TEST_F(ObjectStoreOpenFailureTest, RefusesAStoreWrittenByANewerVersion) {
  {
    auto store = open();
    store->insert(Rule{});
    ASSERT_EQ(store->save(), std::nullopt);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Raising sqlite's user_version header value to 99 marks the file as newer than the store
  // accepts, so open() must refuse it.
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  expectRefusedAndUntouched(testing::readFile(file));
}

TEST_F(ObjectStoreOpenFailureTest, RefusesAnotherProgramsDatabase) {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // A valid sqlite file holding an unrelated table must be refused rather than adopted.
  sqlite3_exec(db, "CREATE TABLE photos (id INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  expectRefusedAndUntouched(testing::readFile(file));
}

TEST_F(ObjectStoreOpenFailureTest, ReportsAFolderThatCannotBeCreated) {
  // A plain file sits where a parent folder is needed, so creating the folders fails and open()
  // reports an error.
  testing::writeFile(dir / "blocker", "a file where a folder should be");
  auto result = ObjectStore::open(dir / "blocker/tilora/Tilora3.sqlite");
  EXPECT_EQ(result.store, nullptr);
  EXPECT_FALSE(result.error.empty());
}

TEST(RecordIdTest, UriNamesStoreEntityAndRow) {
  RecordId id("0F6A6E2C-1111-4222-8333-944455556666", Entity::shortcut, 42);
  EXPECT_EQ(id.uri(), "x-tilora://0F6A6E2C-1111-4222-8333-944455556666/Shortcut/p42");
  EXPECT_EQ(RecordId::fromUri(id.uri()), id);
  EXPECT_NE(RecordId("another-store", Entity::shortcut, 42), id);
  // Each rejected form breaks one part: it is empty, names an unknown entity, lacks the p before
  // the row, has text after the number, or uses another scheme.
  for (const char* bad : {"", "x-tilora://s/Nothing/p1", "x-tilora://s/Rule/1",
                          "x-tilora://s/Rule/p1x", "http://s/Rule/p1"}) {
    EXPECT_EQ(RecordId::fromUri(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace tilora
