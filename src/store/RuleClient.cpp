#include "store/RuleClient.h"

#include <algorithm>
#include <utility>

#include "store/FirstRuledApp.h"

namespace tilora {
namespace {

using Rules = RuleClient::Rules;

constexpr std::int32_t kAutoFullscreen = 2;

// The grid fields an application's rule is asked to have.
struct GridFields {
  std::int32_t mode = 0;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int64_t value = 0;
};

Rules allRules(const ObjectStore& store) {
  Rules rules;
  for (const auto& rule : store.fetchAll<Rule>()) {
    rules.push_back(RuleMirror::from(rule.id, rule.value));
  }
  return rules;
}

Effect<Rules> listRules(CoreDataUtils& data) {
  return Effect<Rules>::send(allRules(data.container()));
}

// "Fixed position" on a 1 × 1 grid whose only cell is selected: the whole screen.
Effect<Rules> addDefaultRule(CoreDataUtils& data) {
  data.container().insert(Rule{.column = 0, .mode = 0, .row = 0, .value = 1});
  data.save();
  return listRules(data);
}

// Any "Auto fullscreen" rule serves every application that asks for one;
// other rules are shared only by an identical grid. The screen never counts.
bool matches(const Rule& rule, const GridFields& grid) {
  if (grid.mode == kAutoFullscreen) return rule.mode == kAutoFullscreen;
  return rule.mode == grid.mode && rule.column == grid.column && rule.row == grid.row &&
         rule.value == grid.value;
}

Rule withGrid(Rule rule, const GridFields& grid) {
  rule.mode = grid.mode;
  rule.column = grid.column;
  rule.row = grid.row;
  rule.value = grid.value;
  return rule;
}

// The first rule matching `grid`, now carrying exactly its fields (a reused
// "Auto fullscreen" rule takes the new ones); a new rule when none matches.
RecordId sharedRule(ObjectStore& store, const GridFields& grid) {
  const auto& rules = store.fetchAll<Rule>();
  auto found = std::ranges::find_if(
      rules, [&](const StoredRecord<Rule>& rule) { return matches(rule.value, grid); });
  if (found == rules.end()) return store.insert(withGrid(Rule{}, grid));
  RecordId id = found->id;
  store.update(id, withGrid(found->value, grid));
  return id;
}

// A rule lives only as long as some application uses it.
void deleteRuleIfUnused(ObjectStore& store, const RecordId& rule) {
  const auto& apps = store.fetchAll<RuledApp>();
  bool used = std::ranges::any_of(
      apps, [&](const StoredRecord<RuledApp>& app) { return app.value.rule == rule; });
  if (!used) store.remove(rule);
}

// Attaches the application to the rule with `grid`, unless it is being
// excluded, in which case it keeps its rule. The rule it leaves is deleted
// when no application uses it any more.
Effect<Rules> attachToSharedRule(CoreDataUtils& data, const GridFields& grid, bool deactivated,
                                 bool mainOnly, const std::string& bundleID) {
  ObjectStore& store = data.container();
  auto existing = firstRuledApp(store, bundleID);
  RuledApp app = existing ? existing->value : RuledApp{};
  std::optional<RecordId> oldRule = app.rule;
  app.bundleID = bundleID;
  app.mainOnly = mainOnly;
  app.deactivated = deactivated;
  if (!deactivated) app.rule = sharedRule(store, grid);
  if (existing) {
    store.update(existing->id, app);
  } else {
    store.insert(app);
  }
  if (oldRule) deleteRuleIfUnused(store, *oldRule);
  data.save();
  return listRules(data);
}

Effect<Rules> removeRule(CoreDataUtils& data, const RuleMirror& rule) {
  if (data.container().find<Rule>(rule.id)) {
    data.container().remove(rule.id);
    data.save();
  }
  return listRules(data);
}

// Changes one field of the rule `id` and emits the rule as it now stands;
// emits nothing when `id` names no rule.
template <class Change>
Effect<RuleMirror> writeRule(CoreDataUtils& data, const RecordId& id, Change change) {
  ObjectStore& store = data.container();
  const Rule* current = store.find<Rule>(id);
  if (!current) return Effect<RuleMirror>::none();
  Rule rule = *current;
  change(rule);
  store.update(id, rule);
  data.save();
  return Effect<RuleMirror>::send(RuleMirror::from(id, rule));
}

Effect<RuleMirror> writeMode(CoreDataUtils& data, const RecordId& id, std::int32_t mode) {
  return writeRule(data, id, [&](Rule& rule) { rule.mode = mode; });
}

Effect<RuleMirror> writeRow(CoreDataUtils& data, const RecordId& id, std::int32_t row) {
  return writeRule(data, id, [&](Rule& rule) { rule.row = row; });
}

Effect<RuleMirror> writeColumn(CoreDataUtils& data, const RecordId& id, std::int32_t column) {
  return writeRule(data, id, [&](Rule& rule) { rule.column = column; });
}

Effect<RuleMirror> writeValue(CoreDataUtils& data, const RecordId& id, std::int64_t value) {
  return writeRule(data, id, [&](Rule& rule) { rule.value = value; });
}

Effect<RuleMirror> writeMonitors(CoreDataUtils& data, const RecordId& id, std::string monitors) {
  return writeRule(data, id, [&](Rule& rule) { rule.monitors = std::move(monitors); });
}

}  // namespace

RuleClient RuleClient::live(CoreDataUtils& data) {
  return {
      .all = [&data] { return listRules(data); },
      .add = [&data] { return addDefaultRule(data); },
      .addRuleByBundleID =
          [&data](std::int32_t mode, std::int32_t column, std::int32_t row, std::int64_t value,
                  bool deactivated, bool mainOnly, std::string bundleID) {
            return attachToSharedRule(data, {mode, column, row, value}, deactivated, mainOnly,
                                      bundleID);
          },
      .remove = [&data](RuleMirror rule) { return removeRule(data, rule); },
      .updateMode = [&data](RecordId id, std::int32_t mode) { return writeMode(data, id, mode); },
      .updateRow = [&data](RecordId id, std::int32_t row) { return writeRow(data, id, row); },
      .updateColumn = [&data](RecordId id,
                              std::int32_t column) { return writeColumn(data, id, column); },
      .updateValue = [&data](RecordId id,
                             std::int64_t value) { return writeValue(data, id, value); },
      .updateMonitors =
          [&data](RecordId id, std::string monitors) {
            return writeMonitors(data, id, std::move(monitors));
          },
  };
}

}  // namespace tilora
