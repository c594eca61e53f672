/*
 * Drives RuleEditor, the editor of one stored rule, against a preference store on a real store
 * file. The fixture stores the edited rule beside another, installs four applications and loads
 * them as the Rules pane does. Actions the editor sends are recorded and forwarded to the store,
 * addressed to that rule's editor state. settle() lets the store answer and the editor follow, and
 * fileRule() rereads the file to show what was written.
 */
#include "preferences/RuleEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keyboard/hotkeys/TestKeyTable.h"
#include "preferences/PreferenceStore.h"
#include "preferences/PreferenceStoreFixture.h"

namespace tilora::testing {
namespace {

using namespace PreferenceActions;
using namespace RuleDetailActions;

constexpr std::uint32_t kControl = 0x1000;

// The editor of the first stored rule, over the preference store on a real
// store file. What the editor sends is recorded and passed on to the store.
class RuleEditorTest : public PreferenceStoreFixture {
 protected:
  // Stores the edited rule and another one; `load` reads them into the store
  // as the Rules pane does.
  void storeRule(Rule rule) {
    edited = storedRule(std::move(rule));
    // The other rule gives the applications list a rule, other than this one, for an application
    // to belong to.
    other = storedRule(Rule{.column = 1, .mode = 0, .row = 0, .value = 2});
  }

  void load() {
    install("gedit.desktop", "gedit");
    install("firefox.desktop", "Firefox");
    install("alacritty.desktop", "Alacritty");
    install("zed.desktop", "Zed");
    // The AllRules answer is what fills rulesDetail, which detail() searches. None of the three
    // loads is answered until the scheduler runs.
    store->send(AllRuledApp{});
    store->send(AllApps{});
    store->send(AllRules{});
    scheduler.runUntilIdle();
  }

  void attach(const std::string& bundleID, const RuleMirror& rule) {
    // Writes the attachment through the ruled-app client on the file's data before the store
    // loads, so the editor finds it already stored.
    emitted(RuledAppClient::live(file.data()).toggleRuledApp(bundleID, rule));
  }

  const RuleDetailState& detail() {
    const auto& details = store->state().rulesDetail;
    // Finds the editor state by rule id, so load() must have run first. The id of the state found
    // is the address every sent action carries.
    return *std::ranges::find(details, edited.id,
                              [](const RuleDetailState& d) { return d.rule.id; });
  }

  void appear(std::vector<ShortcutMirror> shortcuts = {}) {
    load();
    // The editor sends OnAppear. Running the scheduler lets the store reply with the ruled apps,
    // and follow() reads that reply before the record is cleared, so each test sees only what its
    // own edits send.
    editor.appear(detail(), shortcuts, keys);
    scheduler.runUntilIdle();
    editor.follow(detail());
    sent.clear();
  }

  // Lets the store answer, and the editor follow.
  void settle() {
    scheduler.runUntilIdle();
    editor.follow(detail());
  }

  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    for (const auto& row : editor.rows()) names.push_back(row.app.name);
    return names;
  }

  RuleMirror fileRule() {
    file.reopen();
    return RuleMirror::from(edited.id, *file.store().find<Rule>(edited.id));
  }

  TestKeyTable keys;
  RuleMirror edited;
  RuleMirror other;
  // This store is fed directly rather than through the fixture's tester.
  std::unique_ptr<PreferenceStore> store = makePreferenceStore(environment());
  std::vector<RuleDetailAction> sent;
  std::vector<std::pair<RecordId, std::optional<KeyChord>>> chords;
  // send records each action and passes it on, wrapped for the edited rule's editor state.
  // updateCustomShortcut only records, so chords shows what the editor asked for without any store
  // acting on it.
  RuleEditor editor{{.send =
                         [this](RuleDetailAction action) {
                           sent.push_back(action);
                           store->send(RuleDetail{detail().id, std::move(action)});
                         },
                     .updateCustomShortcut =
                         [this](const RecordId& rule, const std::optional<KeyChord>& chord) {
                           chords.emplace_back(rule, chord);
                         }}};
};

class RuleEditorViewingTest : public RuleEditorTest, public ::testing::WithParamInterface<Rule> {};

// Showing a rule reads the ruled apps again and writes nothing, whatever the
// rule holds: a screen that is not connected, a full-screen rule with a grid
// stored beside it, a grid beyond 8 × 8.
TEST_P(RuleEditorViewingTest, ViewingARuleNeverWritesIt) {
  storeRule(GetParam());
  load();
  editor.setScreens({"Built-in Display"});
  editor.appear(detail(), {}, keys);
  EXPECT_EQ(sent, (std::vector<RuleDetailAction>{OnAppear{}}));
  settle();
  // After the store's answer has been followed, nothing more has been sent, and the reread file
  // still matches the rule as stored.
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(fileRule(), edited);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleEditorViewingTest,
                         ::testing::Values(Rule{.monitors = "DELL U2720Q", .value = 1},
                                           Rule{.column = 3, .mode = 2, .row = 2, .value = 0},
                                           Rule{.column = 40, .mode = 0, .row = -3, .value = -1}));

TEST_F(RuleEditorTest, AScreenNotConnectedIsListedAndKept) {
  storeRule({.monitors = "DELL U2720Q", .value = 1});
  editor.setScreens({"Built-in Display"});
  appear();
  EXPECT_TRUE(editor.showsMonitorPicker());
  // The connected screens come first, then the stored screen marked as not connected, then
  // Unspecified, whose stored name is empty. monitorIndex points at the stored screen's entry.
  EXPECT_EQ(editor.monitorEntries(),
            (std::vector<RuleEditor::MonitorEntry>{{"Built-in Display", "Built-in Display"},
                                                   {"DELL U2720Q (not connected)", "DELL U2720Q"},
                                                   {"Unspecified", ""}}));
  EXPECT_EQ(editor.monitorIndex(), 1u);
  // Choosing the entry that is already stored sends nothing.
  editor.chooseMonitor(1);
  EXPECT_TRUE(sent.empty());
  editor.chooseMonitor(2);
  settle();
  EXPECT_EQ(fileRule().monitors, "");
  EXPECT_FALSE(editor.showsMonitorPicker()) << "one screen and nothing stored";
}

TEST_F(RuleEditorTest, MonitorPickerStoresTheChosenScreensName) {
  storeRule({.monitors = "U2720Q", .value = 1});
  editor.setScreens({"Built-in Display", "DELL U2720Q"});
  appear();
  EXPECT_TRUE(editor.showsMonitorPicker());
  // Here a connected screen holds the stored name, so no not-connected entry is added and
  // Unspecified sits at index 2.
  EXPECT_EQ(editor.monitorIndex(), 1u) << "the first screen whose name holds the stored one";
  editor.chooseMonitor(5);
  EXPECT_TRUE(sent.empty()) << "beyond the list";
  editor.chooseMonitor(1);
  // Choosing the entry already shown still sends, because the stored name is only part of that
  // screen's full name and so differs from it.
  EXPECT_EQ(sent, (std::vector<RuleDetailAction>{UpdateMonitors{"DELL U2720Q"}}));
  editor.chooseMonitor(2);
  settle();
  EXPECT_EQ(fileRule().monitors, "");
  EXPECT_EQ(editor.monitorIndex(), 2u);
}

// One user edit: the rule stored before it, the edit itself, the actions it must send and the rule
// the file must end with.
struct EditCase {
  const char* name;
  Rule rule;
  std::function<void(RuleEditor&)> edit;
  std::vector<RuleDetailAction> sent;
  Rule stored;
};

class RuleEditorEditsTest : public RuleEditorTest,
                            public ::testing::WithParamInterface<EditCase> {};

// Each user edit sends what differs from the stored rule, and the store file
// ends with the edit.
TEST_P(RuleEditorEditsTest, SendsTheEditAndStoresIt) {
  const auto& c = GetParam();
  storeRule(c.rule);
  appear();
  c.edit(editor);
  EXPECT_EQ(sent, c.sent);
  settle();
  const RuleMirror stored = fileRule();
  EXPECT_EQ(stored, RuleMirror::from(edited.id, c.stored));
  // In auto fullscreen the grid shows its single cell as value 1, whatever value is stored.
  EXPECT_EQ(editor.grid().value(), stored.mode == 2 ? 1 : stored.value);
}

// Choosing auto fullscreen also sends a 1 x 1 grid with its one cell set. Choosing another mode
// keeps the grid size and sends an empty value. A new grid size sends no value, so the stored
// value 1 now marks the bottom-right cell of 3 x 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleEditorEditsTest,
    ::testing::Values(EditCase{"FullscreenIsOneSelectedCell",
                               {.column = 1, .mode = 0, .row = 1, .value = 8},
                               [](RuleEditor& e) { e.chooseMode(2); },
                               {UpdateMode{2}, UpdateColumn{0}, UpdateRow{0}, UpdateValue{1}},
                               {.column = 0, .mode = 2, .row = 0, .value = 1}},
                      EditCase{"ANewModeClearsTheCells",
                               {.column = 1, .mode = 0, .row = 1, .value = 8},
                               [](RuleEditor& e) { e.chooseMode(1); },
                               {UpdateMode{1}, UpdateValue{0}},
                               {.column = 1, .mode = 1, .row = 1, .value = 0}},
                      EditCase{"ANewGridKeepsTheBits",
                               {.column = 1, .mode = 0, .row = 1, .value = 1},
                               [](RuleEditor& e) {
                                 e.chooseColumn(2);
                                 e.chooseRow(2);
                               },
                               {UpdateColumn{2}, UpdateRow{2}},
                               {.column = 2, .mode = 0, .row = 2, .value = 1}},
                      EditCase{"TwoClicksStoreTheRectangle",
                               {.column = 2, .mode = 0, .row = 2, .value = 0},
                               [](RuleEditor& e) {
                                 // The start is the bottom-right cell and the end is row 1, column
                                 // 0, which selects rows 1 and 2 of 3 x 3, bits 5 to 0. gridEdited
                                 // follows each grid step, but only the end click changes the
                                 // value, so a single update goes out.
                                 e.grid().click({2, 2});
                                 e.gridEdited();
                                 e.grid().hover({1, 0});
                                 e.gridEdited();
                                 e.grid().click({1, 0});
                                 e.gridEdited();
                               },
                               {UpdateValue{0b000111111}},
                               {.column = 2, .mode = 0, .row = 2, .value = 0b000111111}},
                      EditCase{"ChoosingTheStoredColumnSendsNothing",
                               {.column = 1, .mode = 1, .row = 0, .value = 2},
                               [](RuleEditor& e) { e.chooseColumn(1); },
                               {},
                               {.column = 1, .mode = 1, .row = 0, .value = 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuleEditorTest, LoadingTheRulesHotkeySendsNothingAChangeSendsIt) {
  storeRule({.value = 1});
  // Only the last binding names the edited rule, and that is the chord the editor shows. The
  // binding without a rule and the one for the other rule are passed over.
  const ShortcutMirror bindings[] = {
      {.key = "a", .modifiers = kControl, .type = 1},
      {.key = "l", .modifiers = kControl, .type = 3, .ruleID = other.id},
      {.key = "Return", .modifiers = kControl, .type = 3, .ruleID = edited.id},
  };
  appear({std::begin(bindings), std::end(bindings)});
  EXPECT_EQ(editor.chord(), KeyChord::withModifiers("Return", kControl, keys));
  // Loading the chord does not report it back as a change.
  EXPECT_TRUE(chords.empty());

  const auto chord = KeyChord::withModifiers("F5", 0, keys);
  editor.changeChord(chord);
  // Clearing the chord is reported too, as an empty chord for the same rule.
  editor.changeChord(std::nullopt);
  EXPECT_EQ(chords, (std::vector<std::pair<RecordId, std::optional<KeyChord>>>{
                        {edited.id, chord}, {edited.id, std::nullopt}}));
}

TEST_F(RuleEditorTest, TheRulesApplicationsComeFirstAndRowsKeepTheirPlaces) {
  storeRule({.value = 1});
  attach("zed.desktop", edited);
  attach("firefox.desktop", other);
  appear();
  // Zed, attached to this rule, leads and the rest follow. Firefox, attached to the other rule,
  // carries a note saying so.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Zed", "Alacritty", "Firefox", "gedit"}));
  EXPECT_EQ(editor.checkedBundleIds(), std::set<std::string>{"zed.desktop"});
  EXPECT_EQ(editor.rows()[2].note, RuleEditor::kOtherRuleNote);

  // Ticking moves the application to this rule; no row moves.
  editor.toggleApp("firefox.desktop");
  settle();
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Zed", "Alacritty", "Firefox", "gedit"}));
  EXPECT_TRUE(editor.rows()[2].checked);
  EXPECT_EQ(editor.rows()[2].note, "");

  // Search matches names without regard to case and keeps the rows in their order. FI finds
  // Firefox, and E drops only Alacritty.
  editor.setSearchText("FI");
  EXPECT_EQ(rowNames(), std::vector<std::string>{"Firefox"});
  editor.setSearchText("E");
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Zed", "Firefox", "gedit"}));
}

TEST_F(RuleEditorTest, AnExcludedApplicationSaysSo) {
  storeRule({.value = 1});
  // The exclusion is written before the store loads. No other row gets the excluded note.
  emitted(RuledAppClient::live(file.data()).toggleExcluded("gedit.desktop"));
  appear();
  ASSERT_EQ(editor.rows()[2].app.name, "gedit");
  EXPECT_EQ(editor.rows()[2].note, RuleEditor::kExcludedNote);
  EXPECT_EQ(editor.rows()[1].note, "");
}

}  // namespace
}  // namespace tilora::testing
