#include <gtest/gtest.h>

#include <vector>

#include "preferences/PreferenceStoreFixture.h"

namespace tilora::testing {
namespace {

using namespace PreferenceActions;
using namespace RuleDetailActions;

// The rule editors' actions, run through the preference store on the editor
// state they name.
class RuleDetailTest : public PreferenceStoreFixture {
 protected:
  RuleDetailTest() {
    rule = storedRule(Rule{.column = 1, .mode = 0, .row = 1, .value = 1});
    other = storedRule(Rule{.value = 1});
    tester.send(AllRules{});
    tester.runUntilIdle(
        [&](PreferenceState& s) {
          s.rules = {rule, other};
          s.rulesDetail = {{numbered(1), rule, {}, {}}, {numbered(2), other, {}, {}}};
        },
        {RulesResponse{{rule, other}}});
  }

  RuleMirror rule;
  RuleMirror other;
};

// Each update is written at once, answered with the rule as stored, and kept
// by that editor state alone: `rules` waits for the next rules response.
TEST_F(RuleDetailTest, UpdatesRoundTripThroughTheStoreFile) {
  RuleMirror edited = rule;
  edited.mode = 1;
  edited.column = 3;
  edited.row = 2;
  edited.value = 9;
  edited.monitors = "DELL U2720Q";
  const std::vector<RuleDetailAction> updates{UpdateMode{1}, UpdateColumn{3}, UpdateRow{2},
                                              UpdateValue{9}, UpdateMonitors{"DELL U2720Q"}};
  for (const auto& update : updates) tester.send(RuleDetail{numbered(1), update});
  scheduler.runUntilIdle();

  EXPECT_EQ(tester.state().rulesDetail[0].rule, edited);
  EXPECT_EQ(tester.state().rulesDetail[1].rule, other);
  EXPECT_EQ(tester.state().rules, (std::vector<RuleMirror>{rule, other}));

  file.reopen();
  const Rule* stored = file.store().find<Rule>(rule.id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(RuleMirror::from(rule.id, *stored), edited);
}

TEST_F(RuleDetailTest, AnswersComeBackAddressedToTheSameEditorState) {
  RuleMirror edited = rule;
  edited.mode = 2;
  tester.send(RuleDetail{numbered(1), UpdateMode{2}});
  tester.runUntilIdle([&](PreferenceState& s) { s.rulesDetail[0].rule = edited; },
                      {RuleDetail{numbered(1), RuleResponse{edited}}});
}

// Only the editor state that asked learns of the change; another one learns
// when it appears again.
TEST_F(RuleDetailTest, ToggleRuleForAppAttachesTheApplicationAndOnAppearReloads) {
  tester.send(RuleDetail{numbered(2), ToggleRuleForApp{"editor.desktop"}});
  const auto attached = ruledApps();
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_EQ(attached[0].rule->id(), other.id);
  tester.runUntilIdle([&](PreferenceState& s) { s.rulesDetail[1].ruledApps = attached; },
                      {RuleDetail{numbered(2), RuleDetailActions::RuledAppsResponse{attached}}});

  tester.send(RuleDetail{numbered(1), OnAppear{}});
  tester.runUntilIdle([&](PreferenceState& s) { s.rulesDetail[0].ruledApps = attached; },
                      {RuleDetail{numbered(1), RuleDetailActions::RuledAppsResponse{attached}}});
}

TEST_F(RuleDetailTest, AnUnknownEditorIdChangesNothing) {
  tester.send(RuleDetail{numbered(9), UpdateMode{2}});
  tester.runUntilIdle();
  EXPECT_EQ(file.store().find<Rule>(rule.id)->mode, 0);
  EXPECT_EQ(file.store().find<Rule>(other.id)->mode, 0);
}

// The update of a rule deleted meanwhile answers nothing; the editor keeps
// showing the rule it had.
TEST_F(RuleDetailTest, UpdatingAVanishedRuleKeepsTheEditorsRule) {
  file.store().remove(rule.id);
  file.data().save();

  tester.send(RuleDetail{numbered(1), UpdateValue{3}});
  tester.runUntilIdle();
  EXPECT_EQ(file.store().find<Rule>(rule.id), nullptr);
}

}  // namespace
}  // namespace tilora::testing
