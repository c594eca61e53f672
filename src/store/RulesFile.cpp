/*
 * Exports the rule store as readable JSON and helps restore application order on import. fromStore
 * gathers each rule with its grid cells, screen, first hotkey and attached applications, plus the
 * excluded, main-window-only and extra application lists. text() turns that into ordered JSON
 * through a custom pretty-printer. namedApplications merges the per-list orders into one sequence
 * by repeatedly placing the first application whose predecessors are all placed.
 */
#include "store/RulesFile.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "store/RuleGrid.h"
#include "store/RulesFileNames.h"

namespace tilora {

namespace {

using Json = nlohmann::ordered_json;

// A stored id that is not UTF-8 cannot stop an export.
std::string compact(const Json& json) {
  // An indent of -1 gives one-line output, and the replace handler substitutes invalid UTF-8
  // instead of throwing.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Short lists of plain values (cells, modifiers) read best on one line.
bool fitsOnALine(const Json& array) {
  constexpr std::size_t kShortList = 40;
  const bool numbers =
      std::ranges::all_of(array, [](const Json& item) { return item.is_number(); });
  const bool plain =
      std::ranges::all_of(array, [](const Json& item) { return item.is_primitive(); });
  // Numeric arrays always stay on one line. Other all-primitive arrays stay on one line only if
  // their compact text is 40 characters or fewer, as with ["a", "b"].
  return numbers || (plain && compact(array).size() <= kShortList);
}

std::string indented(const Json& json, int depth);

std::string members(const Json& json, int depth) {
  // Members sit one level deeper than their brackets: at depth 0 they get two spaces and the
  // closing bracket gets none.
  const std::string pad(2 * (depth + 1), ' ');
  std::string text;
  for (auto item = json.begin(); item != json.end(); ++item) {
    if (!text.empty()) text += ",\n";
    text += pad;
    // Keys go through compact so their quoting and escaping follow JSON string rules.
    if (json.is_object()) text += compact(Json(item.key())) + ": ";
    text += indented(item.value(), depth + 1);
  }
  return text;
}

// Two spaces a level, keys in the document's order.
std::string indented(const Json& json, int depth) {
  if (!json.is_structured()) return compact(json);
  const char* brackets = json.is_object() ? "{}" : "[]";
  // Empty containers print as {} or [] even when nested.
  if (json.empty()) return {brackets[0], brackets[1]};
  if (json.is_array() && fitsOnALine(json)) {
    std::string text = "[";
    for (const Json& item : json) text += (text.size() > 1 ? ", " : "") + compact(item);
    return text + "]";
  }
  return brackets[0] + std::string("\n") + members(json, depth) + "\n" +
         std::string(2 * depth, ' ') + brackets[1];
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::ranges::find(list, item) != list.end();
}

// The chord of the rule's first hotkey; none when it has none or the stored
// hotkey is no chord a file can name.
std::optional<KeyChord> ruleHotkey(const ObjectStore& store, const RecordId& rule) {
  for (const auto& record : store.fetchAll<Shortcut>()) {
    const Shortcut& shortcut = record.value;
    if (shortcut.rule != rule) continue;
    const auto mask = static_cast<std::uint32_t>(shortcut.modifiers);
    // A doubled-modifier shortcut needs no key. Otherwise a missing or empty key means the rule
    // exports no hotkey at all, and later shortcuts are not tried.
    if (shortcut.doubledModifiers) return KeyChord::doubledModifier(mask);
    if (!shortcut.key || shortcut.key->empty()) return std::nullopt;
    return KeyChord{*shortcut.key, mask, false};
  }
  return std::nullopt;
}

RulesFileRule fileRule(const ObjectStore& store, const StoredRecord<Rule>& record) {
  const Rule& rule = record.value;
  // The file counts columns and rows, while the store keeps them one less: a stored column of 2
  // exports as 3 columns.
  RulesFileRule entry{.mode = rule.mode,
                      .columns = rule.column + 1,
                      .rows = rule.row + 1,
                      .cells = RuleGrid{rule.column, rule.row}.selectedCells(rule.value),
                      .monitor = rule.monitors.value_or(""),
                      .hotkey = ruleHotkey(store, record.id)};
  for (const auto& app : store.fetchAll<RuledApp>()) {
    if (app.value.rule == record.id && app.value.bundleID) {
      entry.applications.push_back(*app.value.bundleID);
    }
  }
  return entry;
}

Json modifierNames(std::uint32_t mask) {
  Json names = Json::array();
  for (const auto& modifier : RulesFileNames::kModifiers) {
    if ((mask & modifier.mask) != 0) names.push_back(modifier.name);
  }
  return names;
}

Json hotkeyJson(const KeyChord& chord) {
  // Only the first matching modifier name is written, so the mask must match at least one entry of
  // kModifiers.
  if (chord.doubledModifiers) return Json{{"doubled", modifierNames(chord.modifiers).front()}};
  return Json{{"modifiers", modifierNames(chord.modifiers)}, {"key", chord.key}};
}

Json ruleJson(const RulesFileRule& rule) {
  Json json;
  // A mode with no known name is written as its number.
  if (auto name = RulesFileNames::modeName(rule.mode)) {
    json["mode"] = *name;
  } else {
    json["mode"] = rule.mode;
  }
  json["columns"] = rule.columns;
  json["rows"] = rule.rows;
  json["cells"] = rule.cells;
  json["monitor"] = rule.monitor;
  if (rule.hotkey) json["hotkey"] = hotkeyJson(*rule.hotkey);
  json["applications"] = rule.applications;
  return json;
}

// Which applications must come before which, by the lists they appear in.
using Precedence = std::map<std::string, std::set<std::string>>;

void notePrecedence(const std::vector<std::string>& list, Precedence& before,
                    std::vector<std::string>& seen) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!contains(seen, list[i])) seen.push_back(list[i]);
    // Only neighbours are noted, and a name repeated right after itself is skipped. For the list
    // [a, b, c], a must come before b and b before c.
    if (i > 0 && list[i - 1] != list[i]) before[list[i]].insert(list[i - 1]);
  }
}

}  // namespace

RulesFile RulesFile::fromStore(const ObjectStore& store) {
  RulesFile file;
  for (const auto& rule : store.fetchAll<Rule>()) file.rules.push_back(fileRule(store, rule));
  for (const auto& record : store.fetchAll<RuledApp>()) {
    const RuledApp& app = record.value;
    if (!app.bundleID) continue;
    if (app.deactivated) file.excluded.push_back(*app.bundleID);
    if (app.mainOnly) file.mainWindowOnly.push_back(*app.bundleID);
  }
  for (const auto& extra : store.fetchAll<ExtraApp>()) {
    if (extra.value.bundleID) file.extraApplications.push_back(*extra.value.bundleID);
  }
  return file;
}

std::string RulesFile::text() const {
  Json json;
  json["format"] = kFormat;
  json["version"] = kVersion;
  json["rules"] = Json::array();
  for (const auto& rule : rules) json["rules"].push_back(ruleJson(rule));
  json["excluded"] = excluded;
  json["mainWindowOnly"] = mainWindowOnly;
  json["extraApplications"] = extraApplications;
  return indented(json, 0) + "\n";
}

// The store order the lists were exported in: each list keeps its order, and
// otherwise an application comes where the file first names it.
std::vector<std::string> RulesFile::namedApplications() const {
  Precedence before;
  std::vector<std::string> seen;
  for (const auto& rule : rules) notePrecedence(rule.applications, before, seen);
  notePrecedence(excluded, before, seen);
  notePrecedence(mainWindowOnly, before, seen);

  std::vector<std::string> order;
  // Each pass places one application, so the loop ends after seen.size() passes.
  while (order.size() < seen.size()) {
    auto ready = [&](const std::string& app) {
      if (contains(order, app)) return false;
      // before[app] inserts an empty set for an application with no noted predecessor, which
      // leaves it ready at once.
      return std::ranges::all_of(before[app], [&](const auto& b) { return contains(order, b); });
    };
    auto next = std::ranges::find_if(seen, ready);
    // Lists that disagree: the earliest named application not placed yet.
    if (next == seen.end()) {
      next = std::ranges::find_if(seen, [&](const auto& app) { return !contains(order, app); });
    }
    order.push_back(*next);
  }
  return order;
}

}  // namespace tilora
