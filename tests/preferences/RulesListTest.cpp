/*
 * Tests the Rules pane's helpers. ruleRows builds one row per editor state with a description, a
 * mode symbol and a faded flag. selectionAfterAdding picks the rule to select after adding, and
 * ruleRemoval picks the rule to delete and the selection that follows.
 */
#include "preferences/RulesList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tilora {
namespace {

RecordId ruleId(std::int64_t row) {
  return RecordId("5C1E0000-0000-4000-8000-000000000001", Entity::rule, row);
}

RuleMirror rule(std::int64_t row) {
  return {.id = ruleId(row), .value = 1};
}

// Builds ids that differ only in their last byte, one per editor state.
Uuid detailId(std::uint8_t n) {
  Uuid::Bytes bytes{};
  bytes[15] = n;
  return Uuid(bytes);
}

TEST(RulesListTest, EachRowDescribesItsRuleWithTheSymbolOfItsModeFadedWithoutACell) {
  struct Case {
    RuleMirror rule;
    std::string description;
    std::string_view symbol;
    bool faded;
  };
  // The size reads column + 1 by row + 1; fixed and arranged show it, and auto fullscreen does
  // not. A row fades when its value has no bit set, and an unknown mode reads Unknown for both the
  // text and the symbol. Value -1 still has bits set, so that row is not faded.
  const Case cases[] = {
      {{.column = 0, .row = 0, .mode = 0, .value = 1},
       "1 x 1 Fixed position",
       "rectangle.inset.topleft.fill",
       false},
      {{.column = 2, .row = 1, .mode = 0, .value = 0},
       "3 x 2 Fixed position",
       "rectangle.inset.topleft.fill",
       true},
      {{.column = 1, .row = 1, .mode = 1, .value = 8},
       "2 x 2 Arranged",
       "rectangle.split.3x1.fill",
       false},
      {{.mode = 2, .value = 1}, "Auto fullscreen", "rectangle.inset.fill", false},
      {{.mode = 2, .value = 0}, "Auto fullscreen", "rectangle.inset.fill", true},
      {{.mode = 7, .value = 1}, "Unknown", "Unknown", false},
      {{.column = 7, .row = 7, .mode = 0, .value = -1},
       "8 x 8 Fixed position",
       "rectangle.inset.topleft.fill",
       false},
  };
  PreferenceState state;
  std::uint8_t n = 0;
  // The rule id and the editor-state id share n, so row i can be checked against ruleId and
  // detailId of i + 1.
  for (Case c : cases) {
    c.rule.id = ruleId(++n);
    state.rulesDetail.push_back({.id = detailId(n), .rule = c.rule});
  }

  const std::vector<RuleRow> rows = ruleRows(state);

  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto n = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(rows[i], (RuleRow{ruleId(n), detailId(n), cases[i].description, cases[i].symbol,
                                cases[i].faded}))
        << i;
  }
}

TEST(RulesListTest, TheRowsFollowTheEditorStatesNotTheLastRulesResponse) {
  PreferenceState state;
  state.rules = {rule(1), rule(2)};
  RuleMirror edited = rule(2);
  edited.mode = 1;
  state.rulesDetail = {{.id = detailId(9), .rule = edited}};

  const std::vector<RuleRow> rows = ruleRows(state);

  // rule(1) has no editor state and gets no row. The row's text follows the edited mode, not the
  // rules response.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rule, ruleId(2));
  EXPECT_EQ(rows[0].detail, detailId(9));
  EXPECT_EQ(rows[0].description, "1 x 1 Arranged");
}

TEST(RulesListTest, AddingSelectsTheLastRule) {
  EXPECT_EQ(selectionAfterAdding({}), std::nullopt);
  EXPECT_EQ(selectionAfterAdding({rule(4), rule(2), rule(7)}), ruleId(7));
}

TEST(RulesListTest, RemovingSelectsTheNextRuleElseThePreviousElseNone) {
  const std::vector<RuleMirror> rules{rule(1), rule(2), rule(3)};
  struct Case {
    std::vector<RuleMirror> rules;
    std::optional<RecordId> selection;
    std::optional<RuleRemoval> removal;
  };
  // Removing the first or a middle rule selects the next one, and removing the last selects the
  // one before. A lone rule leaves no selection. No selection, an id not in the list or an empty
  // list remove nothing.
  const Case cases[] = {
      {rules, ruleId(2), RuleRemoval{rule(2), ruleId(3)}},
      {rules, ruleId(1), RuleRemoval{rule(1), ruleId(2)}},
      {rules, ruleId(3), RuleRemoval{rule(3), ruleId(2)}},
      {{rule(5)}, ruleId(5), RuleRemoval{rule(5), std::nullopt}},
      {rules, std::nullopt, std::nullopt},
      {rules, ruleId(9), std::nullopt},
      {{}, ruleId(1), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ruleRemoval(c.rules, c.selection), c.removal)
        << (c.selection ? c.selection->uri() : "none");
  }
}

}  // namespace
}  // namespace tilora
