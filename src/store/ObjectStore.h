#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "store/Entities.h"
#include "store/RecordTable.h"
#include "store/SqliteStatement.h"

namespace tilora {

// A record as a change announcement reports it: for deletions, its last value.
struct ChangedRecord {
  RecordId id;
  AnyRecord value;
};

// What changed in one processed batch, each set in the order of the changes.
struct StoreChanges {
  std::vector<ChangedRecord> inserted;
  std::vector<ChangedRecord> updated;
  std::vector<ChangedRecord> deleted;

  bool empty() const { return inserted.empty() && updated.empty() && deleted.empty(); }
};

// Every stored record of the program, held in memory on the main thread and
// kept in a SQLite file. Inserts, changes and deletes are pending until
// `save`, which writes them all in one transaction; fetches see them at once.
// Deleting a rule clears the rule of the ruled apps and hotkeys that had it.
class ObjectStore {
 public:
  // The file format this build reads and writes.
  static constexpr int kSchemaVersion = 1;

  struct OpenResult {
    std::unique_ptr<ObjectStore> store;  // null on failure
    std::string error;                   // what went wrong
    std::string details;                 // the file and the database's own code
  };

  using ChangeListener = std::function<void(const StoreChanges&)>;

  // Opens the store file, creating it (and its folder) when it does not exist.
  // Never changes a file it cannot read as a store of this or an older version.
  // A read-only or damaged file (one that fails SQLite's quick check, or with
  // rows that cannot be read) opens with every record it can read, and is
  // never written: see whyNotSaving.
  static OpenResult open(const std::filesystem::path& file);

  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  // The store file's own identifier, part of every record's URI.
  const std::string& identifier() const { return identifier_; }

  // Every record of the entity, in insertion order.
  template <class Record>
  const std::vector<StoredRecord<Record>>& fetchAll() const {
    return std::get<RecordTable<Record>>(tables_).records();
  }

  // The record named by `id`; null when there is none or it is of another entity.
  template <class Record>
  const Record* find(const RecordId& id) const {
    if (id.entity() != Record::entity || !belongsHere(id)) return nullptr;
    const auto* stored = std::get<RecordTable<Record>>(tables_).find(id.row());
    return stored ? &stored->value : nullptr;
  }

  template <class Record>
  RecordId insert(Record value) {
    RecordId id(identifier_, Record::entity, nextRow(Record::entity));
    std::get<RecordTable<Record>>(tables_).append({id, value});
    noteInserted(id);
    return id;
  }

  // Writes `value` over the record; false when there is no such record.
  // Writing the value the record already has changes nothing.
  template <class Record>
  bool update(const RecordId& id, Record value) {
    const Record* current = find<Record>(id);
    if (!current) return false;
    if (*current == value) return true;
    std::get<RecordTable<Record>>(tables_).replace(id.row(), value);
    noteUpdated(id);
    return true;
  }

  // Deletes the record; false when there is none.
  bool remove(const RecordId& id);

  // Why changes are kept in memory only and `save` writes nothing, as in
  // "is read-only"; none while the file takes them.
  const std::optional<std::string>& whyNotSaving() const { return whyNotSaving_; }

  // Whether changes wait to be saved.
  bool hasChanges() const { return !unsaved_.empty(); }

  // Writes every pending change in one transaction. On failure nothing is
  // written, the changes stay pending for the next save, and the error comes
  // back. A store that is not saving writes nothing and reports no error.
  std::optional<std::string> save();

  // Announces the changes made since the last announcement to the listeners.
  // `save` does this first, as the end of a batch.
  void processPendingChanges();

  void addChangeListener(ChangeListener listener) { listeners_.push_back(std::move(listener)); }

 private:
  struct Database;
  enum class Unsaved : std::uint8_t { written, deleted };
  enum class Announced : std::uint8_t { inserted, updated, deleted, dropped };

  ObjectStore(std::unique_ptr<Database> database, std::string identifier);

  bool belongsHere(const RecordId& id) const { return id.sharesStoreWith(probe_); }
  std::int64_t nextRow(Entity entity) { return ++lastRows_[static_cast<std::size_t>(entity)]; }
  void noteInserted(const RecordId& id);
  void noteUpdated(const RecordId& id);
  void noteDeleted(const RecordId& id, AnyRecord lastValue);
  std::optional<AnyRecord> valueOf(const RecordId& id) const;
  void clearRuleReferences(const RecordId& rule);
  template <class Record>
  bool removeFrom(const RecordId& id);
  // Reads every table into memory; the error text, or empty on success.
  std::string loadTables();
  template <class Record>
  std::string loadTable();
  // Reads the rows of `select` (rows after its parameter 1) into the table,
  // skipping a row that cannot be read with `next` (the first row after its
  // parameter 1); the error of the first such row.
  template <class Record>
  std::optional<std::string> readRows(SqliteStatement& select, SqliteStatement& next);
  void stopSaving(const std::string& why);

  std::unique_ptr<Database> database_;
  std::string identifier_;
  RecordId probe_;  // any id of this store, to recognise its identifiers
  std::tuple<RecordTable<ExtraApp>, RecordTable<Layout>, RecordTable<Rule>, RecordTable<RuledApp>,
             RecordTable<Shortcut>, RecordTable<WorkingGroupWindow>>
      tables_;
  std::array<std::int64_t, 6> lastRows_{};
  std::unordered_map<RecordId, Unsaved> unsaved_;
  // Changes not announced yet: their kind, the order of first change, and
  // the last values of deleted records.
  std::unordered_map<RecordId, Announced> announcedKinds_;
  std::vector<RecordId> announcedOrder_;
  std::unordered_map<RecordId, AnyRecord> deletedValues_;
  std::vector<ChangeListener> listeners_;
  std::optional<std::string> whyNotSaving_;
};

}  // namespace tilora
