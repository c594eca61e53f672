/*
 * Tests the Rules pane: a list of the stored rules beside an editor for the selected one, with add
 * and remove buttons and a hint shown when there are no rules. Rules are written to the store file
 * before the pane opens, and showing the pane loads them through the store. Helpers read back the
 * list's row texts and the selection. They also read the description of the rule whose editor is
 * showing, found by its rule id among the store's rulesDetail states. Delayed selection after add
 * or remove is checked by advancing the scheduler's clock by set amounts.
 */
#include "layout/RuleCells.h"
#include "preferences/views/RuleDetailView.h"
#include "preferences/views/RulesPane.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/layoutmode/ShortcutsState.h"
#include "platform/HotkeyRegistrar.h"
#include "preferences/views/RuleListModel.h"
#include "store/RuleClient.h"
#include "support/StoreFile.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

class RulesPaneTest : public PreferenceFixture {
 protected:
  // An empty bundleID stores the rule alone; otherwise a RuledApp linking the app to the new rule
  // is inserted too, and both go out in one save.
  RuleMirror storedRule(Rule rule, const std::string& bundleID = {}) {
    const RecordId id = data.container().insert(rule);
    if (!bundleID.empty()) data.container().insert(RuledApp{.bundleID = bundleID, .rule = id});
    data.save();
    return RuleMirror::from(id, rule);
  }

  // The rules as the store file holds them now.
  std::vector<RuleMirror> storedRules() { return emitted(RuleClient::live(data).all()); }

  // Kept in the member so it outlives the call; a second open replaces the first pane.
  RulesPane& open() {
    pane = std::make_unique<RulesPane>(*store, preferenceLinks);
    pane->resize(900, 560);
    pane->show();
    scheduler.runUntilIdle();
    return *pane;
  }

  Strings rowTexts() {
    Strings texts;
    const QAbstractItemModel& rows = *pane->list().model();
    // Reads column 0's default display text for each row, in list order.
    for (int row = 0; row < rows.rowCount(); ++row) {
      texts.push_back(rows.index(row, 0).data().toString().toStdString());
    }
    return texts;
  }

  // Whether the list is shown, rather than the hint.
  bool listShown() { return pane->list().isVisibleTo(pane.get()); }

  // Requires the button to exist; the result of find is not checked.
  void click(const char* button) { find<QPushButton>(*pane, button)->click(); }

  // Clicks the list's row `row`, as a person would.
  void chooseRow(int row) {
    // ClearAndSelect leaves exactly one row selected. No scheduler run follows, so assertions
    // right after see only what the pane does synchronously on a selection change.
    pane->list().selectionModel()->select(pane->list().model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect);
  }

  // The description of the rule the editor beside the list shows.
  std::string detailText() {
    // A missing editor, or a detail widget of another type, gives an empty string.
    auto* editor = dynamic_cast<RuleDetailView*>(pane->detail());
    if (!editor) return {};
    for (const auto& detail : store->state().rulesDetail) {
      if (detail.rule.id == editor->ruleId()) return ruleDescription(detail.rule);
    }
    return {};
  }

  std::unique_ptr<RulesPane> pane;
};

TEST_F(RulesPaneTest, WithNoRulesItShowsTheHintAndRemoveIsDisabled) {
  open();

  EXPECT_FALSE(listShown());
  // isVisibleTo the pane rather than isVisible, so the check covers the label and its parents up
  // to the pane.
  EXPECT_TRUE(find<QLabel>(*pane, "rulesHint")->isVisibleTo(pane.get()));
  EXPECT_FALSE(find<QPushButton>(*pane, "removeRule")->isEnabled());
  EXPECT_TRUE(find<QPushButton>(*pane, "addRule")->isEnabled());
  EXPECT_EQ(pane->detail(), nullptr);
}

TEST_F(RulesPaneTest, ShownItListsTheStoredRulesAndSelectingOneShowsItsEditor) {
  storedRule({.column = 1, .mode = 0, .row = 0, .value = 2}, "editor.desktop");
  const RuleMirror arranged = storedRule({.column = 2, .mode = 1, .row = 1, .value = 0});
  storedRule({.mode = 2, .value = 1});

  open();

  ASSERT_TRUE(listShown());
  // Rows keep insertion order. Column 1 row 0 reads "2 x 1", column 2 row 1 reads "3 x 2", and
  // mode 2 reads "Auto fullscreen" with no size.
  EXPECT_EQ(rowTexts(), (Strings{"2 x 1 Fixed position", "3 x 2 Arranged", "Auto fullscreen"}));
  EXPECT_FALSE(pane->model().rows()[0].faded);
  EXPECT_TRUE(pane->model().rows()[1].faded);
  // One RuledApp was stored, for the first rule.
  EXPECT_EQ(store->state().ruledApps.size(), 1u) << "the ruled apps were asked for";
  EXPECT_EQ(pane->selection(), std::nullopt);

  chooseRow(1);

  EXPECT_EQ(pane->selection(), arranged.id);
  EXPECT_TRUE(find<QPushButton>(*pane, "removeRule")->isEnabled());
  EXPECT_EQ(detailText(), "3 x 2 Arranged");
}

// Every rules response makes the editor states anew: the selection names the
// rule, so it holds, and the editor is not made again.
TEST_F(RulesPaneTest, TheSelectionAndItsEditorOutliveARulesResponse) {
  storedRule({.value = 1});
  const RuleMirror second = storedRule({.column = 1, .value = 1});
  open();
  chooseRow(1);
  QWidget* editor = pane->detail();

  // runUntilIdle lets the new response reach the state before the checks.
  store->send(PreferenceActions::AllRules{});
  scheduler.runUntilIdle();

  EXPECT_EQ(pane->selection(), second.id);
  // The list's own selected row must also still be the second rule, not only the pane's stored id.
  EXPECT_EQ(pane->list().selectionModel()->selectedIndexes().front().row(), 1);
  EXPECT_EQ(pane->detail(), editor);
}

TEST_F(RulesPaneTest, AddSelectsTheNewRuleAFifthOfASecondLater) {
  storedRule({.column = 2, .mode = 1, .value = 0});
  open();

  click("addRule");
  scheduler.runUntilIdle();

  // The new rule is appended with column 0, row 0 and mode 0, hence "1 x 1 Fixed position".
  EXPECT_EQ(rowTexts(), (Strings{"3 x 1 Arranged", "1 x 1 Fixed position"}));
  EXPECT_FALSE(pane->model().rows()[1].faded);
  EXPECT_EQ(pane->selection(), std::nullopt);
  // 0.19 s plus the later 0.01 s gives the 0.2 s delay exactly; the selection must still be empty
  // just before it.
  scheduler.advance(0.19);
  EXPECT_EQ(pane->selection(), std::nullopt);

  scheduler.advance(0.01);

  // The new rule is the last one in the file's order.
  EXPECT_EQ(pane->selection(), storedRules().back().id);
  EXPECT_EQ(storedRules().size(), 2u);
  EXPECT_EQ(detailText(), "1 x 1 Fixed position");
}

TEST_F(RulesPaneTest, RemoveDeletesTheRuleAndSelectsItsNeighbour) {
  const RuleMirror first = storedRule({.value = 1});
  const RuleMirror middle = storedRule({.column = 1, .value = 1});
  const RuleMirror last = storedRule({.column = 2, .value = 1});
  open();

  struct Step {
    int row;
    std::optional<RecordId> selected;
    Strings rows;
  };
  // Removing the middle row selects the last rule, now at row 1. Removing that row selects the
  // first rule, the only one left. Removing row 0 leaves no selection and no rows.
  const Step steps[] = {
      {1, last.id, {"1 x 1 Fixed position", "3 x 1 Fixed position"}},
      {1, first.id, {"1 x 1 Fixed position"}},
      {0, std::nullopt, {}},
  };
  for (const Step& step : steps) {
    chooseRow(step.row);
    click("removeRule");
    // Advances the same 0.2 s delay the add test shows before a selection is made.
    scheduler.advance(0.2);
    // The remaining row count is printed to tell the steps apart in a failure.
    EXPECT_EQ(pane->selection(), step.selected) << step.rows.size();
    EXPECT_EQ(rowTexts(), step.rows);
  }
  EXPECT_TRUE(storedRules().empty());
  EXPECT_FALSE(listShown());
  EXPECT_FALSE(find<QPushButton>(*pane, "removeRule")->isEnabled());
  EXPECT_EQ(pane->detail(), nullptr);
  (void)middle;
}

// Removing a rule used to leave its hotkey grabbed system-wide, with no rule
// left to clear it from.
TEST_F(RulesPaneTest, RemovingARuleLetsGoOfItsHotkey) {
  const RuleMirror rule = storedRule({.column = 1, .value = 1}, "editor.desktop");
  services.shortcuts.send(ShortcutsActions::UpdateCustomShortcut{
      rule.id, chord("l", ClassicModifiers::control | ClassicModifiers::option)});
  scheduler.runUntilIdle();
  // Requires exactly one system-wide registration before the pane opens.
  ASSERT_EQ(sim.hotkeys().registrations().size(), 1u);
  open();

  chooseRow(0);
  click("removeRule");
  scheduler.runUntilIdle();

  // Both the simulated registrar and the shortcuts state must drop the chord.
  EXPECT_TRUE(sim.hotkeys().registrations().empty());
  EXPECT_TRUE(services.shortcuts.state().shortcuts.empty());
  EXPECT_TRUE(storedRules().empty());
}

// A rule changed in its editor shows its new description in the list.
TEST_F(RulesPaneTest, ARuleChangedInItsEditorIsDescribedAnew) {
  storedRule({.value = 1});
  open();
  // The id of the only rule's editor state, made when the pane loaded the rules; no editor widget
  // needs to be open to send to it.
  const Uuid detail = store->state().rulesDetail.front().id;

  store->send(PreferenceActions::RuleDetail{detail, RuleDetailActions::UpdateMode{1}});
  scheduler.runUntilIdle();

  // Mode 1 on a rule with column and row 0 reads "1 x 1 Arranged".
  EXPECT_EQ(rowTexts(), Strings{"1 x 1 Arranged"});
}

}  // namespace
}  // namespace tilora::testing
