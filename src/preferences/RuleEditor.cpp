/*
 * Keeps the rule editor's view model in step with the rule's detail state and turns each user edit
 * into the detail actions that store it. appear and follow copy the detail state. The grid is
 * reloaded only when the rule itself differs, while the application rows are rebuilt every time
 * and resorted only on appear. Each choose method first updates the local grid, then sends an
 * update only for a field that differs from the stored rule, so repeating a stored choice writes
 * nothing. Stored monitor names are matched as substrings of the connected screens' names.
 */
#include "preferences/RuleEditor.h"

#include <algorithm>

#include "store/Lowercase.h"

namespace tilora {

namespace {

using namespace RuleDetailActions;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The rule's own hotkey: the first binding made for it, when its chord can be
// rebuilt.
std::optional<KeyChord> chordOfRule(const RecordId& rule,
                                    const std::vector<ShortcutMirror>& shortcuts,
                                    const KeyTable& keys) {
  // find returns the first binding whose ruleID is this rule; if that chord cannot be rebuilt, no
  // later binding is tried.
  const auto found =
      std::ranges::find(shortcuts, std::optional<RecordId>(rule), &ShortcutMirror::ruleID);
  if (found == shortcuts.end()) return std::nullopt;
  return chordFromShortcut(*found, keys);
}

}  // namespace

void RuleEditor::appear(const RuleDetailState& detail, const std::vector<ShortcutMirror>& shortcuts,
                        const KeyTable& keys) {
  detail_ = detail;
  // The rows are derived from the ruled apps already in the copied state; the list read again
  // comes back later as a new detail state.
  send(OnAppear{});
  deriveRows(true);
  showRule();
  chord_ = chordOfRule(detail.rule.id, shortcuts, keys);
}

void RuleEditor::follow(const RuleDetailState& detail) {
  // Compared before the copy: reloading the grid only when the rule changes keeps local grid
  // choices that are still awaiting an answer when only the lists change.
  const bool ruleChanged = detail.rule != detail_.rule;
  detail_ = detail;
  if (ruleChanged) showRule();
  deriveRows(false);
}

void RuleEditor::setScreens(std::vector<std::string> displayNames) {
  screens_ = std::move(displayNames);
}

void RuleEditor::showRule() {
  const RuleMirror& rule = detail_.rule;
  // load shows the stored values, and setStoredRule then binds the grid, so clicks and the
  // instruction go by the stored mode and value.
  grid_.load(rule.mode, rule.column, rule.row, rule.value);
  grid_.setStoredRule(rule.mode, rule.value);
}

// A new mode clears the cells; "Auto fullscreen" stores its 1 × 1 grid with
// the cell selected.
void RuleEditor::chooseMode(std::int32_t mode) {
  grid_.chooseMode(mode);
  // The grid has already changed locally, and repeating the stored mode sends nothing. Column and
  // row differ only when Auto fullscreen reset them to 0, which means a 1 × 1 grid.
  if (mode == rule().mode) return;
  send(UpdateMode{mode});
  if (grid_.column() != rule().column) send(UpdateColumn{grid_.column()});
  if (grid_.row() != rule().row) send(UpdateRow{grid_.row()});
  // This sends the cleared value, which is 0, or 1 for Auto fullscreen, unless the stored value
  // already equals it.
  gridEdited();
}

void RuleEditor::chooseColumn(std::int32_t column) {
  grid_.chooseColumn(column);
  // While bound to the stored rule, the grid keeps its value, so only the column is sent.
  if (column != rule().column) send(UpdateColumn{column});
}

void RuleEditor::chooseRow(std::int32_t row) {
  grid_.chooseRow(row);
  if (row != rule().row) send(UpdateRow{row});
}

void RuleEditor::gridEdited() {
  if (grid_.value() != rule().value) send(UpdateValue{grid_.value()});
}

bool RuleEditor::showsGridPickers() const {
  return rule().mode == kFixedPositionMode || rule().mode == kArrangedMode;
}

bool RuleEditor::isStoredMonitorConnected() const {
  const std::string& stored = rule().monitors;
  // An empty stored name counts as connected. Otherwise any screen name that contains it counts:
  // stored "Left" matches "Left Panel 27".
  return stored.empty() || std::ranges::any_of(screens_, [&](const std::string& name) {
           return contains(name, stored);
         });
}

std::vector<RuleEditor::MonitorEntry> RuleEditor::monitorEntries() const {
  std::vector<MonitorEntry> entries;
  for (const auto& name : screens_) entries.push_back({name, name});
  if (!isStoredMonitorConnected()) {
    // The missing screen keeps an entry of its own so the picker can still show it; choosing that
    // entry stores the same name again.
    entries.push_back({rule().monitors + kNotConnected, rule().monitors});
  }
  entries.push_back({kUnspecified, ""});
  return entries;
}

// The first screen whose name holds the stored one; the stored screen's own
// entry while it is not connected; else "Unspecified".
std::size_t RuleEditor::monitorIndex() const {
  const std::string& stored = rule().monitors;
  if (!stored.empty()) {
    for (std::size_t i = 0; i < screens_.size(); ++i) {
      if (contains(screens_[i], stored)) return i;
    }
  }
  // Trace with no match and two screens: the entries are A, B, Unspecified, giving 3-1-0 = 2,
  // which is Unspecified. With stored "X" not connected they are A, B, X (not connected),
  // Unspecified, giving 4-1-1 = 2, which is X's entry.
  return monitorEntries().size() - 1 - (isStoredMonitorConnected() ? 0 : 1);
}

bool RuleEditor::showsMonitorPicker() const {
  return screens_.size() >= 2 || !isStoredMonitorConnected();
}

void RuleEditor::chooseMonitor(std::size_t entry) {
  const auto entries = monitorEntries();
  if (entry >= entries.size()) return;
  // An index past the entries is ignored, and the entry matching the stored name sends nothing.
  if (entries[entry].monitors != rule().monitors) send(UpdateMonitors{entries[entry].monitors});
}

void RuleEditor::changeChord(const std::optional<KeyChord>& chord) {
  chord_ = chord;
  // The hotkey goes through links_, not the detail state, and chord_ changes at once without
  // waiting for any answer.
  links_.updateCustomShortcut(rule().id, chord);
}

void RuleEditor::toggleApp(const std::string& bundleID) {
  // No check mark changes locally; the row changes only when the answered ruled-app list arrives
  // and follow derives the rows again.
  send(ToggleRuleForApp{bundleID});
}

void RuleEditor::setSearchText(std::string text) {
  searchText_ = std::move(text);
  deriveRows(false);
}

std::set<std::string> RuleEditor::checkedBundleIds() const {
  std::set<std::string> checked;
  for (const auto& app : detail_.ruledApps) {
    // Applications bound to no rule, or to another rule, stay unchecked.
    if (app.rule && app.rule->id() == rule().id) checked.insert(app.bundleID);
  }
  return checked;
}

std::string RuleEditor::noteFor(const std::string& bundleID) const {
  const auto& ruled = detail_.ruledApps;
  const auto isThisApp = [&](const RuledAppMirror& app) { return app.bundleID == bundleID; };
  // Excluded takes precedence over another rule, and any deactivated entry for the bundle counts,
  // not just the first one.
  if (std::ranges::any_of(
          ruled, [&](const RuledAppMirror& app) { return isThisApp(app) && app.deactivated; })) {
    return kExcludedNote;
  }
  const auto first = std::ranges::find_if(ruled, isThisApp);
  // Only the first entry for the bundle decides whether another rule holds it.
  if (first != ruled.end() && first->rule && first->rule->id() != rule().id) return kOtherRuleNote;
  return {};
}

// With `resort`, the rule's applications come first, each group by name, and
// the places are remembered; without, the rows keep their remembered places
// (an application without one counts as first).
void RuleEditor::deriveRows(bool resort) {
  const auto checked = checkedBundleIds();
  const std::string query = lowercased(searchText_);
  std::vector<AppRow> rows;
  for (const auto& app : detail_.apps) {
    // The search is a case-insensitive substring match on the name, and an empty query keeps every
    // application.
    if (!query.empty() && !contains(lowercased(app.name), query)) continue;
    rows.push_back({app, checked.contains(app.bundleID), noteFor(app.bundleID)});
  }
  if (resort) {
    std::ranges::stable_sort(rows, [](const AppRow& a, const AppRow& b) {
      // For example, a checked "Zed" sorts before an unchecked "Alpha"; within a group rows go by
      // lowercased name, and the stable sort keeps equal names in list order.
      if (a.checked != b.checked) return a.checked;
      return lowercased(a.app.name) < lowercased(b.app.name);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Places are only added or overwritten, never removed, so applications hidden by the search
      // keep their earlier place.
      sortedApps_[rows[i].app.bundleID] = static_cast<int>(i);
    }
  } else {
    const auto place = [this](const AppRow& row) {
      const auto found = sortedApps_.find(row.app.bundleID);
      // An application with no place gets 0 and sorts with the first place, in list order.
      return found == sortedApps_.end() ? 0 : found->second;
    };
    std::ranges::stable_sort(rows, {}, place);
  }
  rows_ = std::move(rows);
}

}  // namespace tilora
