/*
 * Wraps one sqlite3_stmt: the constructor prepares it, the bind overloads fill parameters, step
 * and the column readers walk the rows, and run or reset return it to an unbound, reusable state.
 * A failed prepare leaves the handle null, which ok() reports.
 */
#include "store/SqliteStatement.h"

namespace tilora {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  // Passing the byte length lets the SQL come from a view that need not end in a zero byte.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    // Finalizing a null handle is a no-op in SQLite, and nulling the pointer makes ok() false.
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

void SqliteStatement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::bind(int index, double value) {
  sqlite3_bind_double(statement_, index, value);
}

void SqliteStatement::bind(int index, const std::optional<std::string>& value) {
  if (!value) {
    sqlite3_bind_null(statement_, index);
    return;
  }
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may be destroyed before the
  // statement steps.
  sqlite3_bind_text64(statement_, index, value->data(), value->size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

void SqliteStatement::bind(int index, const std::optional<std::int64_t>& value) {
  if (value) {
    bind(index, *value);
  } else {
    sqlite3_bind_null(statement_, index);
  }
}

bool SqliteStatement::step() {
  lastResult_ = sqlite3_step(statement_);
  return lastResult_ == SQLITE_ROW;
}

// The step result is kept in lastResult_ before reset clears the bindings, so the statement can
// run again with new values.
bool SqliteStatement::run() {
  step();
  bool done = lastResult_ == SQLITE_DONE;
  reset();
  return done;
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::optional<std::string> SqliteStatement::text(int column) const {
  // Testing the type first turns a NULL column into nullopt rather than an empty string.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  int length = sqlite3_column_bytes(statement_, column);
  // Building from the byte length keeps embedded zero bytes; a null pointer with length 0 gives an
  // empty string.
  return std::string(bytes ? bytes : "", static_cast<std::size_t>(length));
}

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  return integer(column);
}

}  // namespace tilora
