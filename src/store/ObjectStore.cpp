/*
 * Opens the SQLite file behind the store, checks its format and soundness or creates its schema,
 * loads every table into memory, and writes pending changes back. open builds a Database, which
 * owns the connection and a cache of prepared statements, then constructs the store and loads each
 * entity's table through readRows. Each change in memory is noted twice: in unsaved_ for save, and
 * in the announcement maps for processPendingChanges, which save runs first. After stopSaving the
 * store still takes changes in memory, but save writes none.
 */
#include "store/ObjectStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/Uuid.h"
#include "store/EntitySql.h"

namespace tilora {

struct ObjectStore::Database {
  sqlite3* db = nullptr;
  // Statements used by every save, prepared once.
  std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements;

  // Statements are finalized before the connection closes, because sqlite3_close refuses a
  // connection that still has unfinalized statements.
  ~Database() {
    statements.clear();
    sqlite3_close(db);
  }

  // Keyed by SQL text, so each distinct statement is prepared on first use and reused by later
  // saves.
  SqliteStatement& statement(const std::string& sql) {
    auto& cached = statements[sql];
    if (!cached) cached = std::make_unique<SqliteStatement>(db, sql);
    return *cached;
  }

  // The connection is null only when sqlite3_open_v2 could not allocate it, hence the
  // out-of-memory fallbacks.
  std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  int lastCode() const { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }

  bool exec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
};

namespace {

// Calls `fn` with a neutral record of each entity, in table order.
template <class Fn>
void forEachEntity(Fn&& fn) {
  // Rule precedes RuledApp and Shortcut, so while loading, their rule references are checked
  // against rules already read.
  fn(ExtraApp{});
  fn(Layout{});
  fn(Rule{});
  fn(RuledApp{});
  fn(Shortcut{});
  fn(WorkingGroupWindow{});
}

// Tables, identifier and format version go in one transaction, so a failure can be rolled back as
// a whole.
std::string createSchemaSql(const std::string& identifier) {
  std::string sql = "BEGIN;";
  forEachEntity([&](auto record) { sql += createTableSql<decltype(record)>() + ";"; });
  sql += "CREATE TABLE Metadata (key TEXT PRIMARY KEY, value TEXT);";
  sql += "INSERT INTO Metadata VALUES ('identifier', '" + identifier + "');";
  sql += "PRAGMA user_version = " + std::to_string(ObjectStore::kSchemaVersion) + ";";
  sql += "COMMIT;";
  return sql;
}

// None when the statement cannot be prepared or yields no row; otherwise the first column of the
// first row.
std::optional<std::int64_t> singleInteger(sqlite3* db, const char* sql) {
  SqliteStatement statement(db, sql);
  if (!statement.ok() || !statement.step()) return std::nullopt;
  return statement.integer(0);
}

// What SQLite's quick check finds wrong with the file; none when it is sound.
std::optional<std::string> damageOf(sqlite3* db) {
  // The argument 1 limits the check to reporting a single problem.
  SqliteStatement check(db, "PRAGMA quick_check(1)");
  if (!check.ok()) return sqlite3_errmsg(db);
  if (!check.step()) return check.finished() ? "no answer from the check" : sqlite3_errmsg(db);
  auto answer = check.text(0).value_or("");
  if (answer == "ok") return std::nullopt;
  // Newlines become spaces so the problem fits the one-line reason kept by whyNotSaving.
  std::replace(answer.begin(), answer.end(), '\n', ' ');
  return answer;
}

}  // namespace

ObjectStore::OpenResult ObjectStore::open(const std::filesystem::path& file) {
  // Every failure carries the path and a code in its details; SQLITE_OK marks failures detected
  // here rather than by SQLite.
  auto failure = [&](std::string error, int code) {
    return OpenResult{nullptr, std::move(error),
                      "{path = " + file.string() + ", code = " + std::to_string(code) + "}"};
  };

  std::error_code ec;
  // An error while checking also yields false, so the file is then treated as missing and created.
  bool exists = std::filesystem::exists(file, ec);
  if (!exists) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return failure("The store's folder cannot be created: " + ec.message(), ec.value());
  }

  auto database = std::make_unique<Database>();
  // The create flag is set only for a missing file, so a file removed after the check fails to
  // open instead of being recreated empty.
  int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
  if (sqlite3_open_v2(file.c_str(), &database->db, flags, nullptr) != SQLITE_OK) {
    return failure("The store cannot be opened: " + database->lastError(), database->lastCode());
  }
  // Extended codes make lastCode report the detailed result rather than only its primary class.
  sqlite3_extended_result_codes(database->db, 1);

  auto version = singleInteger(database->db, "PRAGMA user_version");
  if (!version) {
    return failure("The store cannot be read: " + database->lastError(), database->lastCode());
  }
  // A newer format is refused before anything is written to the file.
  if (*version > kSchemaVersion) {
    return failure("The store was written by a newer version of Tilora (format " +
                       std::to_string(*version) + ", this version reads up to " +
                       std::to_string(kSchemaVersion) + ")",
                   SQLITE_OK);
  }
  // Version 0 is SQLite's default, so it means either a new empty file or a database this program
  // never set up; only a file with no tables at all receives the schema.
  if (*version == 0) {
    auto tables = singleInteger(database->db, "SELECT count(*) FROM sqlite_master");
    if (!tables) {
      return failure("The store cannot be read: " + database->lastError(), database->lastCode());
    }
    if (*tables > 0) return failure("The file is a database, but not a Tilora store", SQLITE_OK);
    if (!database->exec(createSchemaSql(Uuid::random().toString()))) {
      // The error is captured before ROLLBACK, which would replace the connection's last message.
      std::string error = database->lastError();
      int code = database->lastCode();
      database->exec("ROLLBACK");
      return failure("The store cannot be created: " + error, code);
    }
  }

  std::optional<std::string> whyNotSaving;
  if (sqlite3_db_readonly(database->db, "main") == 1) {
    whyNotSaving = "is read-only";
  } else if (auto damage = exists ? damageOf(database->db) : std::nullopt) {
    whyNotSaving = "is damaged (" + *damage + ")";
  } else {
    // Write-ahead logging: one sync per save instead of a journal file
    // created, synced and deleted each time. Commits stay fully synced.
    database->exec("PRAGMA journal_mode = WAL");
  }

  // The identifier is required because every record id is built from it.
  SqliteStatement identifier(database->db, "SELECT value FROM Metadata WHERE key = 'identifier'");
  std::optional<std::string> identifierText;
  if (identifier.ok() && identifier.step()) identifierText = identifier.text(0);
  if (!identifierText || identifierText->empty()) {
    return failure("The store has no identifier: " + database->lastError(), database->lastCode());
  }

  std::unique_ptr<ObjectStore> store(new ObjectStore(std::move(database), *identifierText));
  // Set before loading, so a reason from unreadable rows is appended to this one.
  if (whyNotSaving) store->stopSaving(*whyNotSaving);
  std::string loadError = store->loadTables();
  // A table that cannot be queried at all fails the open; single unreadable rows only stop saving.
  if (!loadError.empty()) return failure(loadError, store->database_->lastCode());
  return OpenResult{std::move(store), {}, {}};
}

// probe_ uses row 0 only to carry this store's identifier for belongsHere.
ObjectStore::ObjectStore(std::unique_ptr<Database> database, std::string identifier)
    : database_(std::move(database)),
      identifier_(std::move(identifier)),
      probe_(identifier_, Entity::rule, 0) {}

ObjectStore::~ObjectStore() = default;

// Stops at the first table that fails; the tables after it are not read.
std::string ObjectStore::loadTables() {
  std::string error;
  forEachEntity([&](auto record) {
    if (error.empty()) error = loadTable<decltype(record)>();
  });
  return error;
}

template <class Record>
std::string ObjectStore::loadTable() {
  const std::string tableName = EntitySql<Record>::table;
  auto& lastRow = lastRows_[static_cast<std::size_t>(Record::entity)];
  if (auto count = singleInteger(database_->db, ("SELECT count(*) FROM " + tableName).c_str())) {
    // The count only sizes the reservation; a failed count just skips it.
    std::get<RecordTable<Record>>(tables_).reserve(static_cast<std::size_t>(*count));
  }
  SqliteStatement select(database_->db, selectAfterSql<Record>());
  SqliteStatement next(database_->db,
                       "SELECT id FROM " + tableName + " WHERE id > ? ORDER BY id LIMIT 1");
  if (!select.ok() || !next.ok()) {
    return "The store's " + tableName + " records cannot be read: " + database_->lastError();
  }
  // With unreadable rows the store still opens with every readable record, but save will write
  // nothing.
  if (auto unreadable = readRows<Record>(select, next)) {
    stopSaving("holds " + tableName + " records that cannot be read (" + *unreadable + ")");
  }
  SqliteStatement sequence(database_->db, "SELECT seq FROM sqlite_sequence WHERE name = ?");
  sequence.bind(1, std::optional<std::string>(tableName));
  // lastRow ends as the larger of the highest row read and SQLite's counter in sqlite_sequence, so
  // nextRow does not reuse ids of rows deleted earlier; when that query fails, the highest row
  // alone counts.
  if (sequence.ok() && sequence.step()) lastRow = std::max(lastRow, sequence.integer(0));
  return {};
}

template <class Record>
std::optional<std::string> ObjectStore::readRows(SqliteStatement& select, SqliteStatement& next) {
  auto& table = std::get<RecordTable<Record>>(tables_);
  auto& lastRow = lastRows_[static_cast<std::size_t>(Record::entity)];
  // Maps a stored rule row to a rule id; a row naming no loaded rule, or no row, becomes none.
  RuleReference rule = [this](std::optional<std::int64_t> row) -> std::optional<RecordId> {
    if (!row) return std::nullopt;
    if (!std::get<RecordTable<Rule>>(tables_).find(*row)) return std::nullopt;
    return RecordId(identifier_, Entity::rule, *row);
  };
  // Starts below every row id so the first pass reads the whole table.
  std::int64_t after = std::numeric_limits<std::int64_t>::min();
  std::optional<std::string> unreadable;
  for (bool reachable = true; reachable;) {
    select.bind(1, after);
    while (select.step()) {
      RecordId id(identifier_, Record::entity, select.integer(0));
      after = id.row();
      lastRow = std::max(lastRow, id.row());
      table.append({id, readRecord<Record>(select, rule)});
    }
    // step returned false through an error, not the end of the rows: the row right after `after`
    // cannot be read.
    if (select.finished()) break;
    if (!unreadable) unreadable = database_->lastError();
    select.reset();
    // next finds that unreadable row's id, and moving `after` onto it makes the next pass start
    // past it. Example: rows 1, 2, 3 with row 2 unreadable: the first pass reads 1, next yields 2,
    // the second pass reads 3 and finishes. When next finds no row or fails, reading stops.
    next.bind(1, after);
    reachable = next.step();
    if (reachable) after = next.integer(0);
    next.reset();
  }
  // Reset so the statement holds no read open once loading is done.
  select.reset();
  return unreadable;
}

void ObjectStore::stopSaving(const std::string& why) {
  // Reasons accumulate joined by ", and ", so each cause stays in the message.
  whyNotSaving_ = whyNotSaving_ ? *whyNotSaving_ + ", and " + why : why;
}

bool ObjectStore::remove(const RecordId& id) {
  // An id from another store file is refused before any table is touched.
  if (!belongsHere(id)) return false;
  switch (id.entity()) {
    case Entity::extraApp:
      return removeFrom<ExtraApp>(id);
    case Entity::layout:
      return removeFrom<Layout>(id);
    case Entity::rule:
      if (!removeFrom<Rule>(id)) return false;
      // References are cleared only after the rule is gone; each cleared record is noted as
      // updated in the same batch.
      clearRuleReferences(id);
      return true;
    case Entity::ruledApp:
      return removeFrom<RuledApp>(id);
    case Entity::shortcut:
      return removeFrom<Shortcut>(id);
    case Entity::workingGroupWindow:
      return removeFrom<WorkingGroupWindow>(id);
  }
  return false;
}

template <class Record>
bool ObjectStore::removeFrom(const RecordId& id) {
  // erase hands back the removed value, which becomes the deletion's last value for listeners.
  auto last = std::get<RecordTable<Record>>(tables_).erase(id.row());
  if (!last) return false;
  noteDeleted(id, std::move(*last));
  return true;
}

void ObjectStore::clearRuleReferences(const RecordId& rule) {
  auto clear = [&](auto& records) {
    using Record = typename std::decay_t<decltype(records)>::value_type;
    // Ids are gathered first so update does not change the table while its records are being
    // walked.
    std::vector<RecordId> pointing;
    for (const auto& stored : records) {
      if (stored.value.rule == rule) pointing.push_back(stored.id);
    }
    for (const auto& id : pointing) {
      auto value = *find<decltype(Record::value)>(id);
      value.rule.reset();
      update(id, std::move(value));
    }
  };
  clear(fetchAll<RuledApp>());
  clear(fetchAll<Shortcut>());
}

std::optional<AnyRecord> ObjectStore::valueOf(const RecordId& id) const {
  // Copies the found record into an AnyRecord; a null pointer gives none.
  auto copy = [](const auto* record) -> std::optional<AnyRecord> {
    if (!record) return std::nullopt;
    return AnyRecord(*record);
  };
  switch (id.entity()) {
    case Entity::extraApp:
      return copy(find<ExtraApp>(id));
    case Entity::layout:
      return copy(find<Layout>(id));
    case Entity::rule:
      return copy(find<Rule>(id));
    case Entity::ruledApp:
      return copy(find<RuledApp>(id));
    case Entity::shortcut:
      return copy(find<Shortcut>(id));
    case Entity::workingGroupWindow:
      return copy(find<WorkingGroupWindow>(id));
  }
  return std::nullopt;
}

void ObjectStore::noteInserted(const RecordId& id) {
  // A fresh id has no earlier announcement, so it is always appended to the order.
  unsaved_[id] = Unsaved::written;
  announcedKinds_[id] = Announced::inserted;
  announcedOrder_.push_back(id);
}

void ObjectStore::noteUpdated(const RecordId& id) {
  unsaved_[id] = Unsaved::written;
  // An earlier insert or update keeps its kind and place; insert then update is announced once, as
  // inserted.
  if (announcedKinds_.try_emplace(id, Announced::updated).second) announcedOrder_.push_back(id);
}

void ObjectStore::noteDeleted(const RecordId& id, AnyRecord lastValue) {
  unsaved_[id] = Unsaved::deleted;
  auto [kind, added] = announcedKinds_.try_emplace(id, Announced::deleted);
  if (added) announcedOrder_.push_back(id);
  // A record inserted and deleted within one batch is never announced.
  kind->second = kind->second == Announced::inserted ? Announced::dropped : Announced::deleted;
  // Keeps the value at the latest deletion, the one listeners receive.
  deletedValues_.insert_or_assign(id, std::move(lastValue));
}

void ObjectStore::processPendingChanges() {
  if (announcedOrder_.empty()) return;
  StoreChanges changes;
  for (const auto& id : announcedOrder_) {
    switch (announcedKinds_.at(id)) {
      case Announced::inserted:
        // valueOf cannot be none here: a record deleted since would carry kind deleted or dropped
        // instead.
        changes.inserted.push_back({id, *valueOf(id)});
        break;
      case Announced::updated:
        changes.updated.push_back({id, *valueOf(id)});
        break;
      case Announced::deleted:
        changes.deleted.push_back({id, deletedValues_.at(id)});
        break;
      case Announced::dropped:
        break;
    }
  }
  // Cleared before listeners run, so changes they make start a new batch.
  announcedKinds_.clear();
  announcedOrder_.clear();
  deletedValues_.clear();
  // A batch of only dropped records reaches no listener.
  if (changes.empty()) return;
  for (const auto& listener : listeners_) listener(changes);
}

std::optional<std::string> ObjectStore::save() {
  // Listeners hear the batch even when the store is not saving or the file has nothing pending.
  processPendingChanges();
  if (unsaved_.empty() || whyNotSaving_) return std::nullopt;
  // IMMEDIATE takes the write lock at once, so a busy file fails here before any row is written.
  if (!database_->exec("BEGIN IMMEDIATE")) return database_->lastError();

  bool written = true;
  forEachEntity([&](auto record) {
    using Record = decltype(record);
    if (!written) return;
    SqliteStatement& upsert = database_->statement(upsertSql<Record>());
    SqliteStatement& erase = database_->statement(std::string("DELETE FROM ") +
                                                  EntitySql<Record>::table + " WHERE id = ?");
    // A statement that cannot be prepared fails the whole save.
    written = upsert.ok() && erase.ok();
    // Walks every pending id for each entity and keeps only this entity's; order within an entity
    // follows the unordered map.
    for (const auto& [id, kind] : unsaved_) {
      if (!written) break;
      if (id.entity() != Record::entity) continue;
      if (kind == Unsaved::deleted) {
        erase.bind(1, id.row());
        written = erase.run();
        continue;
      }
      // Parameter 1 is the row id and bindRecord fills the columns after it; find cannot fail
      // here, since a record deleted later would be marked deleted.
      upsert.bind(1, id.row());
      bindRecord(upsert, *find<Record>(id));
      written = upsert.run();
    }
  });

  // Any failed statement or commit rolls back the whole transaction and leaves unsaved_ intact for
  // the next save.
  if (!written || !database_->exec("COMMIT")) {
    std::string error = database_->lastError();
    database_->exec("ROLLBACK");
    return error;
  }
  // Cleared only after a successful commit, so hasChanges turns false only once the file holds
  // every change.
  unsaved_.clear();
  return std::nullopt;
}

}  // namespace tilora
