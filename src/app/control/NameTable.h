#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tilora {

// Lookups in a table of (name, value) pairs, the way the command line and the
// command protocol name their commands, modes and panes: the first row wins.
template <class Table>
auto valueNamed(const Table& table, std::string_view name)
    -> std::optional<typename Table::value_type::second_type> {
  for (const auto& [known, value] : table) {
    if (known == name) return value;
  }
  return std::nullopt;
}

template <class Table, class Value>
std::string_view nameOfValue(const Table& table, const Value& value) {
  for (const auto& [name, known] : table) {
    if (known == value) return name;
  }
  return {};
}

template <class Table>
std::vector<std::string_view> namesOf(const Table& table) {
  std::vector<std::string_view> names;
  for (const auto& [name, value] : table) names.push_back(name);
  return names;
}

}  // namespace tilora
