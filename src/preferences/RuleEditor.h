#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/KeyTable.h"
#include "preferences/RuleDetailAction.h"
#include "preferences/RuleDetailState.h"
#include "preferences/RuleGridEditor.h"
#include "store/KeyChord.h"
#include "store/ShortcutMirror.h"

namespace tilora {

// What the editor of one rule shows and what each edit sends: the grid (see
// RuleGridEditor), the Monitor picker, the rule's own hotkey and the list of
// applications the rule is applied to. It follows the rule's detail state;
// only the user's edits send anything, so showing a rule never writes it.
// Qt-free; main thread.
class RuleEditor {
 public:
  static constexpr const char* kUnspecified = "Unspecified";
  static constexpr const char* kNotConnected = " (not connected)";
  static constexpr const char* kExcludedNote = "Excluded";
  static constexpr const char* kOtherRuleNote = "Applied to another rule";

  struct Links {
    // To the rule's detail state in the preference store.
    std::function<void(RuleDetailAction)> send;
    // Records the rule's own hotkey, or clears it without a chord.
    std::function<void(const RecordId& rule, const std::optional<KeyChord>& chord)>
        updateCustomShortcut;
  };

  // An entry of the Monitor picker and what choosing it stores.
  struct MonitorEntry {
    std::string label;
    std::string monitors;
    bool operator==(const MonitorEntry&) const = default;
  };

  // A row of the application list; `note` is empty or one of the notes above,
  // and a row with a note is drawn faded.
  struct AppRow {
    AppInfo app;
    bool checked = false;
    std::string note;
    bool operator==(const AppRow&) const = default;
  };

  explicit RuleEditor(Links links) : links_(std::move(links)) {}

  // The editor is shown: the ruled apps are read again, the rows sorted (the
  // rule's applications first, then the others by name), the rule shown, and
  // the rule's hotkey found among the stored bindings.
  void appear(const RuleDetailState& detail, const std::vector<ShortcutMirror>& shortcuts,
              const KeyTable& keys);
  // The detail state changed: a new rule is shown, and the rows keep their
  // places.
  void follow(const RuleDetailState& detail);
  // The display names of the connected screens, in the system's order.
  void setScreens(std::vector<std::string> displayNames);

  // The user's edits.
  void chooseMode(std::int32_t mode);
  void chooseColumn(std::int32_t column);
  void chooseRow(std::int32_t row);
  void chooseMonitor(std::size_t entry);
  // The grid was clicked: a new value is stored.
  void gridEdited();
  void changeChord(const std::optional<KeyChord>& chord);
  void toggleApp(const std::string& bundleID);
  void setSearchText(std::string text);
  void toggleHideEditing() { hideEditing_ = !hideEditing_; }

  RuleGridEditor& grid() { return grid_; }
  const RuleGridEditor& grid() const { return grid_; }
  const RuleMirror& rule() const { return detail_.rule; }
  // "Column:" and "Row:" are shown for the two grid modes only.
  bool showsGridPickers() const;
  // The screens, a stored screen that is not connected, then "Unspecified".
  std::vector<MonitorEntry> monitorEntries() const;
  std::size_t monitorIndex() const;
  // With two screens or more, or while the stored screen is not connected.
  bool showsMonitorPicker() const;
  const std::optional<KeyChord>& chord() const { return chord_; }
  const std::vector<AppRow>& rows() const { return rows_; }
  const std::string& searchText() const { return searchText_; }
  bool hideEditing() const { return hideEditing_; }
  // The applications attached to the edited rule.
  std::set<std::string> checkedBundleIds() const;
  // Each application's remembered place in the list.
  const std::map<std::string, int>& sortedApps() const { return sortedApps_; }

 private:
  void send(RuleDetailAction action) { links_.send(std::move(action)); }
  void showRule();
  bool isStoredMonitorConnected() const;
  void deriveRows(bool resort);
  std::string noteFor(const std::string& bundleID) const;

  Links links_;
  RuleDetailState detail_;
  RuleGridEditor grid_;
  std::vector<std::string> screens_;
  std::optional<KeyChord> chord_;
  std::vector<AppRow> rows_;
  std::string searchText_;
  bool hideEditing_ = false;
  std::map<std::string, int> sortedApps_;
};

}  // namespace tilora
