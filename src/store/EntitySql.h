#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "store/Entities.h"
#include "store/SqliteStatement.h"

namespace tilora {

// Turns a stored rule row back into an identifier; none when that rule is gone.
using RuleReference = std::function<std::optional<RecordId>(std::optional<std::int64_t>)>;

// One attribute of a record and the column that keeps it. The name is written
// as it stands in SQL: the names SQL reserves are quoted.
template <class Record>
struct Column {
  const char* name;
  std::variant<std::optional<std::string> Record::*, double Record::*, std::int32_t Record::*,
               std::int64_t Record::*, bool Record::*, std::optional<RecordId> Record::*>
      member;
};

// Each entity's table: its name and its attribute columns, in column order.
// Every table also has the column `id`, the record's row, before the others.
// A relation is kept as the row of the related rule.
template <class Record>
struct EntitySql;

template <>
struct EntitySql<ExtraApp> {
  static constexpr const char* table = "ExtraApp";
  static constexpr Column<ExtraApp> columns[] = {{"bundleID", &ExtraApp::bundleID}};
};

template <>
struct EntitySql<Layout> {
  static constexpr const char* table = "Layout";
  static constexpr Column<Layout> columns[] = {
      {"bundleID", &Layout::bundleID},
      {"h", &Layout::h},
      {"\"index\"", &Layout::index},
      {"isFullscreen", &Layout::isFullscreen},
      {"monitors", &Layout::monitors},
      {"w", &Layout::w},
      {"windowTitles", &Layout::windowTitles},
      {"x", &Layout::x},
      {"y", &Layout::y},
  };
};

template <>
struct EntitySql<Rule> {
  static constexpr const char* table = "Rule";
  static constexpr Column<Rule> columns[] = {
      {"\"column\"", &Rule::column}, {"mode", &Rule::mode},   {"monitors", &Rule::monitors},
      {"\"row\"", &Rule::row},       {"value", &Rule::value},
  };
};

template <>
struct EntitySql<RuledApp> {
  static constexpr const char* table = "RuledApp";
  static constexpr Column<RuledApp> columns[] = {
      {"bundleID", &RuledApp::bundleID},
      {"deactivated", &RuledApp::deactivated},
      {"mainOnly", &RuledApp::mainOnly},
      {"rule", &RuledApp::rule},
  };
};

template <>
struct EntitySql<Shortcut> {
  static constexpr const char* table = "Shortcut";
  static constexpr Column<Shortcut> columns[] = {
      {"doubledModifiers", &Shortcut::doubledModifiers},
      {"enabled", &Shortcut::enabled},
      {"key", &Shortcut::key},
      {"modifiers", &Shortcut::modifiers},
      {"type", &Shortcut::type},
      {"rule", &Shortcut::rule},
  };
};

template <>
struct EntitySql<WorkingGroupWindow> {
  static constexpr const char* table = "WorkingGroupWindow";
  static constexpr Column<WorkingGroupWindow> columns[] = {
      {"bundleID", &WorkingGroupWindow::bundleID},
      {"groupIndex", &WorkingGroupWindow::groupIndex},
      {"title", &WorkingGroupWindow::title},
  };
};

// How each attribute type is kept: its column type, binding and reading.
template <class Record, class Value>
constexpr const char* sqlType(Value Record::*) {
  if constexpr (std::is_same_v<Value, std::optional<std::string>>) return "TEXT";
  if constexpr (std::is_same_v<Value, double>) return "REAL";
  return "INTEGER";
}

template <class Value>
void bindValue(SqliteStatement& s, int parameter, const Value& value) {
  s.bind(parameter, value);
}

inline void bindValue(SqliteStatement& s, int parameter, const std::optional<RecordId>& rule) {
  s.bind(parameter, rule ? std::optional<std::int64_t>(rule->row()) : std::nullopt);
}

inline void readValue(const SqliteStatement& s, int column, std::optional<std::string>& value,
                      const RuleReference&) {
  value = s.text(column);
}

inline void readValue(const SqliteStatement& s, int column, double& value, const RuleReference&) {
  value = s.real(column);
}

inline void readValue(const SqliteStatement& s, int column, std::int32_t& value,
                      const RuleReference&) {
  value = static_cast<std::int32_t>(s.integer(column));
}

inline void readValue(const SqliteStatement& s, int column, std::int64_t& value,
                      const RuleReference&) {
  value = s.integer(column);
}

inline void readValue(const SqliteStatement& s, int column, bool& value, const RuleReference&) {
  value = s.integer(column) != 0;
}

inline void readValue(const SqliteStatement& s, int column, std::optional<RecordId>& rule,
                      const RuleReference& rules) {
  rule = rules(s.optionalInteger(column));
}

// The statements of an entity, derived from its table.

// "CREATE TABLE Rule (id INTEGER PRIMARY KEY AUTOINCREMENT, "column" INTEGER, …)"
template <class Record>
std::string createTableSql() {
  std::string sql = std::string("CREATE TABLE ") + EntitySql<Record>::table +
                    " (id INTEGER PRIMARY KEY AUTOINCREMENT";
  for (const auto& column : EntitySql<Record>::columns) {
    std::visit([&](auto member) { sql += std::string(", ") + column.name + " " + sqlType(member); },
               column.member);
  }
  return sql + ")";
}

// "id, "column", mode, …"
template <class Record>
std::string columnList() {
  std::string list = "id";
  for (const auto& column : EntitySql<Record>::columns) list += std::string(", ") + column.name;
  return list;
}

// Every row after the row bound to parameter 1, in row order, `id` first:
// read with `readRecord`.
template <class Record>
std::string selectAfterSql() {
  return "SELECT " + columnList<Record>() + " FROM " + EntitySql<Record>::table +
         " WHERE id > ? ORDER BY id";
}

// Writes one row: `id` is parameter 1, the rest is bound by `bindRecord`.
template <class Record>
std::string upsertSql() {
  std::string values = "?";
  for (std::size_t i = 0; i < std::size(EntitySql<Record>::columns); ++i) values += ", ?";
  return std::string("INSERT OR REPLACE INTO ") + EntitySql<Record>::table + " (" +
         columnList<Record>() + ") VALUES (" + values + ")";
}

// Binds the attributes to parameters 2, 3, … in column order.
template <class Record>
void bindRecord(SqliteStatement& s, const Record& record) {
  int parameter = 2;
  for (const auto& column : EntitySql<Record>::columns) {
    std::visit([&](auto member) { bindValue(s, parameter, record.*member); }, column.member);
    ++parameter;
  }
}

// Reads the attributes from columns 1, 2, … in column order.
template <class Record>
Record readRecord(const SqliteStatement& s, const RuleReference& rule) {
  Record record;
  int index = 1;
  for (const auto& column : EntitySql<Record>::columns) {
    std::visit([&](auto member) { readValue(s, index, record.*member, rule); }, column.member);
    ++index;
  }
  return record;
}

}  // namespace tilora
