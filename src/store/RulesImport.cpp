/*
 * Writes a checked rules file into the object store. apply builds one RulesImport over the store
 * and the file and runs its steps in a fixed order: in replace mode it first removes the rules,
 * ruled apps, extra apps and rule-type hotkeys, then brings in the rules, the applications and the
 * extra applications. bringRules must run before bringApplications, because it fills ruleIds_ with
 * the record of each file rule in file order, and bringApplication looks rules up there by
 * position. In merge mode untaken_ holds the stored rules not yet matched, so each stored rule is
 * reused by at most one file rule.
 */
#include "store/RulesImport.h"

#include <algorithm>

#include "store/FirstRuledApp.h"
#include "store/RuleGrid.h"
#include "store/ShortcutClient.h"

namespace tilora {

namespace {

// Ids are gathered first, so callers that remove records do so after the fetch loop has ended.
template <class Record, class Predicate>
std::vector<RecordId> idsWhere(const ObjectStore& store, Predicate wanted) {
  std::vector<RecordId> ids;
  for (const auto& record : store.fetchAll<Record>()) {
    if (wanted(record.value)) ids.push_back(record.id);
  }
  return ids;
}

template <class Record>
std::vector<RecordId> allIds(const ObjectStore& store) {
  return idsWhere<Record>(store, [](const Record&) { return true; });
}

Rule storedRule(const RulesFileRule& rule) {
  // The grid takes each side minus one: a 3 × 2 file rule is stored with column 2 and row 1, and
  // the cell list is encoded into value.
  const RuleGrid grid{rule.columns - 1, rule.rows - 1};
  Rule stored{.column = grid.column, .mode = rule.mode, .row = grid.row};
  stored.value = grid.encode(rule.cells);
  // An empty screen name leaves monitors unset, so "no screen" is stored as absent.
  if (!rule.monitor.empty()) stored.monitors = rule.monitor;
  return stored;
}

bool sameRule(const Rule& a, const Rule& b) {
  // An absent monitors and an empty one compare equal, matching how storedRule writes "no screen".
  return a.mode == b.mode && a.column == b.column && a.row == b.row && a.value == b.value &&
         a.monitors.value_or("") == b.monitors.value_or("");
}

bool listed(const std::vector<std::string>& list, const std::string& item) {
  return std::ranges::find(list, item) != list.end();
}

}  // namespace

RulesImport::Summary RulesImport::apply(ObjectStore& store, const RulesFile& file,
                                        RulesImportMode mode) {
  RulesImport import(store, file);
  if (mode == RulesImportMode::replace) import.removeEverything();
  import.bringRules(mode);
  import.bringApplications();
  import.bringExtraApplications();
  // The summary counts what the file holds, not how many records were newly inserted.
  Summary summary{.rules = file.rules.size()};
  for (const auto& rule : file.rules) summary.applications += rule.applications.size();
  return summary;
}

void RulesImport::removeEverything() {
  for (const auto& id : allIds<Rule>(store_)) store_.remove(id);
  for (const auto& id : allIds<RuledApp>(store_)) store_.remove(id);
  for (const auto& id : allIds<ExtraApp>(store_)) store_.remove(id);
  auto isRuleHotkey = [](const Shortcut& s) { return s.type == ShortcutClient::kRuleType; };
  for (const auto& id : idsWhere<Shortcut>(store_, isRuleHotkey)) store_.remove(id);
}

void RulesImport::bringRules(RulesImportMode mode) {
  // In replace mode untaken_ stays empty, so every file rule is inserted as a new record.
  if (mode == RulesImportMode::merge) untaken_ = allIds<Rule>(store_);
  for (const auto& rule : file_.rules) {
    std::optional<RecordId> id = equalStoredRule(rule);
    if (id) {
      // Erasing the match means two equal file rules cannot share one stored rule: the second is
      // inserted unless another equal one is still untaken.
      std::erase(untaken_, *id);
    } else {
      id = store_.insert(storedRule(rule));
    }
    // A file rule with no hotkey leaves the matched stored rule's hotkey as it was.
    if (rule.hotkey) setHotkey(*id, *rule.hotkey);
    ruleIds_.push_back(*id);
  }
}

std::optional<RecordId> RulesImport::equalStoredRule(const RulesFileRule& rule) const {
  const Rule wanted = storedRule(rule);
  for (const auto& id : untaken_) {
    if (sameRule(*store_.find<Rule>(id), wanted)) return id;
  }
  return std::nullopt;
}

void RulesImport::setHotkey(const RecordId& rule, const KeyChord& chord) {
  Shortcut hotkey{.doubledModifiers = chord.doubledModifiers,
                  .enabled = true,
                  .modifiers = static_cast<std::int32_t>(chord.modifiers),
                  .type = ShortcutClient::kRuleType,
                  .rule = rule};
  // A doubled-modifier chord leaves key at its default.
  if (!chord.doubledModifiers) hotkey.key = chord.key;
  auto isRules = [&](const Shortcut& s) { return s.rule == rule; };
  auto existing = idsWhere<Shortcut>(store_, isRules);
  if (existing.empty()) {
    store_.insert(hotkey);
  } else {
    // Only the first hotkey pointing at the rule is updated.
    store_.update(existing.front(), hotkey);
  }
}

void RulesImport::bringApplications() {
  for (const auto& bundleID : file_.namedApplications()) bringApplication(bundleID);
}

void RulesImport::bringApplication(const std::string& bundleID) {
  RuledApp app{.bundleID = bundleID,
               .deactivated = listed(file_.excluded, bundleID),
               .mainOnly = listed(file_.mainWindowOnly, bundleID)};
  for (std::size_t i = 0; i < file_.rules.size(); ++i) {
    // The reader lets one rule at most list an application; with none, app.rule keeps its default,
    // as for an application that is only flagged.
    if (listed(file_.rules[i].applications, bundleID)) app.rule = ruleIds_[i];
  }
  // Every application the file names carries a rule or a flag.
  if (auto existing = firstRuledApp(store_, bundleID)) {
    // The record is written from the file's values alone, so a stored rule or flag the file does
    // not give the application is cleared.
    store_.update(existing->id, app);
  } else {
    store_.insert(app);
  }
}

void RulesImport::bringExtraApplications() {
  for (const auto& bundleID : file_.extraApplications) {
    const auto& extras = store_.fetchAll<ExtraApp>();
    bool present = std::ranges::any_of(extras, [&](const StoredRecord<ExtraApp>& extra) {
      return extra.value.bundleID == bundleID;
    });
    // Extras are matched by bundle ID, so one already stored is not added again.
    if (!present) store_.insert(ExtraApp{.bundleID = bundleID});
  }
}

}  // namespace tilora
