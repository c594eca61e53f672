#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilora {

// A prepared statement with bound parameters. Parameters and columns are
// numbered from 1 and 0 respectively, as SQLite numbers them. Text is bound
// and read with its byte length, so any bytes round-trip exactly.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool ok() const { return statement_ != nullptr; }

  void bind(int index, std::int64_t value);
  void bind(int index, std::int32_t value) { bind(index, static_cast<std::int64_t>(value)); }
  void bind(int index, bool value) { bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  void bind(int index, double value);
  void bind(int index, const std::optional<std::string>& value);
  void bind(int index, const std::optional<std::int64_t>& value);

  // Steps once: true while a row is available.
  bool step();
  // After `step` returned false: whether every row was read, rather than the
  // statement failing.
  bool finished() const { return lastResult_ == SQLITE_DONE; }
  // Runs a statement that returns no rows; false on failure.
  bool run();
  void reset();

  std::int64_t integer(int column) const;
  double real(int column) const;
  std::optional<std::string> text(int column) const;
  std::optional<std::int64_t> optionalInteger(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int lastResult_ = SQLITE_OK;
};

}  // namespace tilora
