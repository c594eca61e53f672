#pragma once

#include <functional>
#include <string>

#include "store/Entities.h"
#include "store/SqliteStatement.h"

namespace tilora {

// How each entity is laid out in its table. Column 0 is always `id`; the
// attributes follow in the order given by `columns`. A relation is the row of
// the related rule.
template <class Record>
struct EntitySql;

// Turns a stored rule row back into an identifier; none when that rule is gone.
using RuleReference = std::function<std::optional<RecordId>(std::optional<std::int64_t>)>;

template <>
struct EntitySql<ExtraApp> {
  static constexpr const char* table = "ExtraApp";
  static constexpr const char* definitions = "bundleID TEXT";
  static constexpr const char* columns = "bundleID";
  static constexpr int count = 1;
  static void bind(SqliteStatement& s, const ExtraApp& r) { s.bind(2, r.bundleID); }
  static ExtraApp read(const SqliteStatement& s, const RuleReference&) { return {s.text(1)}; }
};

template <>
struct EntitySql<Layout> {
  static constexpr const char* table = "Layout";
  static constexpr const char* definitions =
      "bundleID TEXT, h REAL, \"index\" INTEGER, isFullscreen INTEGER, monitors TEXT, w REAL, "
      "windowTitles TEXT, x REAL, y REAL";
  static constexpr const char* columns =
      "bundleID, h, \"index\", isFullscreen, monitors, w, windowTitles, x, y";
  static constexpr int count = 9;
  static void bind(SqliteStatement& s, const Layout& r) {
    s.bind(2, r.bundleID);
    s.bind(3, r.h);
    s.bind(4, r.index);
    s.bind(5, r.isFullscreen);
    s.bind(6, r.monitors);
    s.bind(7, r.w);
    s.bind(8, r.windowTitles);
    s.bind(9, r.x);
    s.bind(10, r.y);
  }
  static Layout read(const SqliteStatement& s, const RuleReference&) {
    Layout r;
    r.bundleID = s.text(1);
    r.h = s.real(2);
    r.index = static_cast<std::int32_t>(s.integer(3));
    r.isFullscreen = s.integer(4) != 0;
    r.monitors = s.text(5);
    r.w = s.real(6);
    r.windowTitles = s.text(7);
    r.x = s.real(8);
    r.y = s.real(9);
    return r;
  }
};

template <>
struct EntitySql<Rule> {
  static constexpr const char* table = "Rule";
  static constexpr const char* definitions =
      "\"column\" INTEGER, mode INTEGER, monitors TEXT, \"row\" INTEGER, value INTEGER";
  static constexpr const char* columns = "\"column\", mode, monitors, \"row\", value";
  static constexpr int count = 5;
  static void bind(SqliteStatement& s, const Rule& r) {
    s.bind(2, r.column);
    s.bind(3, r.mode);
    s.bind(4, r.monitors);
    s.bind(5, r.row);
    s.bind(6, r.value);
  }
  static Rule read(const SqliteStatement& s, const RuleReference&) {
    Rule r;
    r.column = static_cast<std::int32_t>(s.integer(1));
    r.mode = static_cast<std::int32_t>(s.integer(2));
    r.monitors = s.text(3);
    r.row = static_cast<std::int32_t>(s.integer(4));
    r.value = s.integer(5);
    return r;
  }
};

inline std::optional<std::int64_t> ruleRow(const std::optional<RecordId>& rule) {
  if (!rule) return std::nullopt;
  return rule->row();
}

template <>
struct EntitySql<RuledApp> {
  static constexpr const char* table = "RuledApp";
  static constexpr const char* definitions =
      "bundleID TEXT, deactivated INTEGER, mainOnly INTEGER, rule INTEGER";
  static constexpr const char* columns = "bundleID, deactivated, mainOnly, rule";
  static constexpr int count = 4;
  static void bind(SqliteStatement& s, const RuledApp& r) {
    s.bind(2, r.bundleID);
    s.bind(3, r.deactivated);
    s.bind(4, r.mainOnly);
    s.bind(5, ruleRow(r.rule));
  }
  static RuledApp read(const SqliteStatement& s, const RuleReference& rule) {
    RuledApp r;
    r.bundleID = s.text(1);
    r.deactivated = s.integer(2) != 0;
    r.mainOnly = s.integer(3) != 0;
    r.rule = rule(s.optionalInteger(4));
    return r;
  }
};

template <>
struct EntitySql<Shortcut> {
  static constexpr const char* table = "Shortcut";
  static constexpr const char* definitions =
      "doubledModifiers INTEGER, enabled INTEGER, key TEXT, modifiers INTEGER, type INTEGER, "
      "rule INTEGER";
  static constexpr const char* columns = "doubledModifiers, enabled, key, modifiers, type, rule";
  static constexpr int count = 6;
  static void bind(SqliteStatement& s, const Shortcut& r) {
    s.bind(2, r.doubledModifiers);
    s.bind(3, r.enabled);
    s.bind(4, r.key);
    s.bind(5, r.modifiers);
    s.bind(6, r.type);
    s.bind(7, ruleRow(r.rule));
  }
  static Shortcut read(const SqliteStatement& s, const RuleReference& rule) {
    Shortcut r;
    r.doubledModifiers = s.integer(1) != 0;
    r.enabled = s.integer(2) != 0;
    r.key = s.text(3);
    r.modifiers = static_cast<std::int32_t>(s.integer(4));
    r.type = static_cast<std::int32_t>(s.integer(5));
    r.rule = rule(s.optionalInteger(6));
    return r;
  }
};

template <>
struct EntitySql<WorkingGroupWindow> {
  static constexpr const char* table = "WorkingGroupWindow";
  static constexpr const char* definitions = "bundleID TEXT, groupIndex INTEGER, title TEXT";
  static constexpr const char* columns = "bundleID, groupIndex, title";
  static constexpr int count = 3;
  static void bind(SqliteStatement& s, const WorkingGroupWindow& r) {
    s.bind(2, r.bundleID);
    s.bind(3, r.groupIndex);
    s.bind(4, r.title);
  }
  static WorkingGroupWindow read(const SqliteStatement& s, const RuleReference&) {
    WorkingGroupWindow r;
    r.bundleID = s.text(1);
    r.groupIndex = static_cast<std::int32_t>(s.integer(2));
    r.title = s.text(3);
    return r;
  }
};

}  // namespace tilora
