/*
 * Exercises rules.addRuleByBundleID, which ties an application record to a rule for the requested
 * grid. An application joins the first rule with equal mode, column, row and value, or, when mode
 * 2 is asked for, any rule in mode 2. The joined rule is then rewritten to the requested grid;
 * without a match a new rule is appended. A rule left with no application is deleted, and a
 * deactivated request records the flags without changing the rule. Sharing is checked again across
 * reopens, and a parameterised suite varies one rule field at a time.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/rules/ClientFixture.h"

namespace tilora {
namespace {

using testing::emitted;

// The grid fields an application asks for.
struct Grid {
  std::int32_t mode = 0;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int64_t value = 0;
};

// kLeftHalf and kRightHalf differ only in value, so moving between them always changes rule.
constexpr Grid kLeftHalf{0, 1, 0, 0b10};
constexpr Grid kRightHalf{0, 1, 0, 0b01};

class AddRuleByBundleIdTest : public testing::ClientFixture {
 protected:
  // Gives the application the rule with `grid` and checks that every rule is emitted.
  void attach(const std::string& bundleID, Grid grid, bool deactivated = false,
              bool mainOnly = false) {
    // Each call returns all rules, which the comparison with rules.all() checks, and must leave
    // the store saved.
    auto added = emitted(rules.addRuleByBundleID(grid.mode, grid.column, grid.row, grid.value,
                                                 deactivated, mainOnly, bundleID));
    EXPECT_EQ(added, emitted(rules.all()));
    EXPECT_FALSE(store().hasChanges());
  }

  RuleMirror ruleMirror(const RecordId& id) {
    const Rule* rule = store().find<Rule>(id);
    EXPECT_NE(rule, nullptr);
    // A missing rule fails the test and yields an empty mirror instead of dereferencing null.
    return rule ? RuleMirror::from(id, *rule) : RuleMirror{};
  }

  const RuledApp& app(const std::string& bundleID) {
    for (const auto& app : store().fetchAll<RuledApp>()) {
      if (app.value.bundleID == bundleID) return app.value;
    }
    // Returned after the failure is reported so that callers still get a valid reference.
    static const RuledApp none;
    ADD_FAILURE() << "no record for " << bundleID;
    return none;
  }
};

TEST_F(AddRuleByBundleIdTest, AppsWithTheSameGridShareTheFirstMatchingRule) {
  emitted(rules.add());
  emitted(rules.add());
  // The two rules from rules.add() share the whole-screen grid, and only the first one is reused.
  auto defaults = ruleIds();
  Grid wholeScreen{0, 0, 0, 1};  // the grid of a default rule

  attach("org.example.Editor", wholeScreen);
  attach("org.example.Terminal", wholeScreen);

  EXPECT_EQ(ruleIds(), defaults);
  EXPECT_EQ(ruleOf("org.example.Editor"), defaults[0]);
  EXPECT_EQ(ruleOf("org.example.Terminal"), defaults[0]);
  // Sharing adds one application record per bundle id but no rules.
  EXPECT_EQ(store().fetchAll<RuledApp>().size(), 2u);
}

TEST_F(AddRuleByBundleIdTest, LeavingASharedRuleKeepsItForTheOtherApp) {
  attach("org.example.Editor", kLeftHalf);
  attach("org.example.Terminal", kLeftHalf);
  auto shared = *ruleOf("org.example.Editor");

  // Editor changes grid while Terminal still uses the rule, so a new rule is appended and the
  // shared one keeps its grid.
  attach("org.example.Editor", kRightHalf);

  auto moved = *ruleOf("org.example.Editor");
  EXPECT_NE(moved, shared);
  EXPECT_EQ(ruleIds(), (std::vector{shared, moved}));
  EXPECT_EQ(ruleOf("org.example.Terminal"), shared);
  EXPECT_EQ(ruleMirror(shared), (RuleMirror{shared, 1, 0, 0, 0b10, ""}));
  EXPECT_EQ(ruleMirror(moved), (RuleMirror{moved, 1, 0, 0, 0b01, ""}));
}

TEST_F(AddRuleByBundleIdTest, LeavingARuleAsItsLastAppDeletesIt) {
  attach("org.example.Editor", kLeftHalf);
  auto left = *ruleOf("org.example.Editor");

  // No other application uses the left-half rule, so it is deleted when Editor leaves it.
  attach("org.example.Editor", kRightHalf);

  auto right = *ruleOf("org.example.Editor");
  EXPECT_EQ(ruleIds(), std::vector{right});
  EXPECT_NE(right, left);
}

TEST_F(AddRuleByBundleIdTest, AskingAgainForTheSameGridKeepsTheRule) {
  attach("org.example.Editor", kLeftHalf);
  auto rule = *ruleOf("org.example.Editor");

  // Asking again for the same grid keeps the rule; only the mainOnly flag is rewritten.
  attach("org.example.Editor", kLeftHalf, false, true);

  EXPECT_EQ(ruleIds(), std::vector{rule});
  EXPECT_EQ(ruleOf("org.example.Editor"), rule);
  EXPECT_TRUE(app("org.example.Editor").mainOnly);
}

TEST_F(AddRuleByBundleIdTest, ExclusionRecordsTheFlagsAndKeepsThePreviousRule) {
  attach("org.example.Editor", kLeftHalf);
  auto rule = *ruleOf("org.example.Editor");

  // Deactivated requests store the flags but neither move Editor off its rule nor give Mail one.
  attach("org.example.Editor", kRightHalf, true, true);
  attach("org.example.Mail", kRightHalf, true, false);

  EXPECT_EQ(ruleIds(), std::vector{rule});
  EXPECT_EQ(app("org.example.Editor"), (RuledApp{"org.example.Editor", true, true, rule}));
  EXPECT_EQ(app("org.example.Mail"), (RuledApp{"org.example.Mail", true, false, std::nullopt}));

  // The flags always come from the arguments.
  attach("org.example.Editor", kLeftHalf, false, false);
  EXPECT_EQ(app("org.example.Editor"), (RuledApp{"org.example.Editor", false, false, rule}));
}

TEST_F(AddRuleByBundleIdTest, SharingSurvivesARestart) {
  attach("org.example.Editor", kLeftHalf);
  attach("org.example.Terminal", kLeftHalf);
  auto shared = *ruleOf("org.example.Editor");

  reopen();
  // Mail joins the shared rule found in the reopened store; Editor then leaves it and gets a new
  // rule, while Terminal stays.
  attach("org.example.Mail", kLeftHalf);
  EXPECT_EQ(ruleOf("org.example.Mail"), shared);
  attach("org.example.Editor", kRightHalf);
  EXPECT_EQ(ruleOf("org.example.Terminal"), shared);

  reopen();
  // Terminal and Mail move to Editor's right-half rule; the left-half rule loses its last
  // application and is deleted, leaving one rule for three applications.
  attach("org.example.Terminal", kRightHalf);
  attach("org.example.Mail", kRightHalf);
  auto right = *ruleOf("org.example.Editor");
  EXPECT_EQ(ruleOf("org.example.Terminal"), right);
  EXPECT_EQ(ruleOf("org.example.Mail"), right);

  reopen();
  EXPECT_EQ(ruleIds(), std::vector{right});
  EXPECT_EQ(store().fetchAll<RuledApp>().size(), 3u);
}

// An existing rule, the grid an application asks for, and whether the
// application is given that rule rather than a new one.
struct MatchCase {
  const char* name;
  Rule existing;
  Grid requested;
  // True when the application is given the existing rule, which is then rewritten to the requested
  // grid.
  bool shared;
};

class RuleMatchingTest : public AddRuleByBundleIdTest,
                         public ::testing::WithParamInterface<MatchCase> {};

TEST_P(RuleMatchingTest, SharesOnlyAMatchingRuleAndGivesItTheRequestedGrid) {
  // Example: AnyFullscreenRuleServes has column 7, mode 2, row 7 and value -1 on a screen; the
  // mode-2 request for column 1, row 2, value 5 shares it, and the rule ends with column 1, row 2,
  // value 5 and its screen kept.
  const MatchCase& c = GetParam();
  auto existing = store().insert(c.existing);
  // Saved so that attach's no-pending-changes check sees only the client's own writes.
  data().save();

  attach("org.example.Editor", c.requested);

  auto rule = *ruleOf("org.example.Editor");
  auto expected = RuleMirror::from(existing, c.existing);
  if (c.shared) {
    EXPECT_EQ(rule, existing);
    EXPECT_EQ(ruleIds(), std::vector{existing});
    // Only the grid fields are overwritten; other fields such as monitors keep their existing
    // values.
    expected.mode = c.requested.mode;
    expected.column = c.requested.column;
    expected.row = c.requested.row;
    expected.value = c.requested.value;
  } else {
    // Without a match, a new rule with the requested grid is appended after the existing one,
    // which stays untouched.
    EXPECT_EQ(ruleIds(), (std::vector{existing, rule}));
    EXPECT_EQ(ruleMirror(rule), (RuleMirror{rule, c.requested.column, c.requested.row,
                                            c.requested.mode, c.requested.value, ""}));
  }
  EXPECT_EQ(ruleMirror(existing), expected);
}

// Rule fields in declaration order: column, mode, monitors, row, value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleMatchingTest,
    ::testing::Values(
        MatchCase{"SameGrid", Rule{1, 0, {}, 0, 0b10}, kLeftHalf, true},
        MatchCase{"OtherMode", Rule{1, 1, {}, 0, 0b10}, kLeftHalf, false},
        MatchCase{"OtherColumn", Rule{2, 0, {}, 0, 0b10}, kLeftHalf, false},
        MatchCase{"OtherRow", Rule{1, 0, {}, 1, 0b10}, kLeftHalf, false},
        MatchCase{"OtherValue", Rule{1, 0, {}, 0, 0b01}, kLeftHalf, false},
        MatchCase{"ScreenDoesNotCount", Rule{1, 0, "DELL U2720Q", 0, 0b10}, kLeftHalf, true},
        MatchCase{"AnyFullscreenRuleServes", Rule{7, 2, "HDMI-1", 7, -1}, Grid{2, 1, 2, 5}, true},
        MatchCase{"FullscreenRuleOnlyForFullscreen", Rule{1, 2, {}, 0, 0b10}, kLeftHalf, false},
        MatchCase{"FullscreenNeedsAFullscreenRule", Rule{1, 0, {}, 0, 0b10}, Grid{2, 1, 0, 0b10},
                  false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST_F(AddRuleByBundleIdTest, FullscreenJoinsTheFirstFullscreenRuleOfSeveral) {
  auto fixed = store().insert(Rule{.mode = 0, .value = 1});
  auto first = store().insert(Rule{.column = 3, .mode = 2, .row = 3, .value = 9});
  auto second = store().insert(Rule{.column = 0, .mode = 2, .row = 0, .value = 0});
  data().save();

  // Two mode-2 rules exist; the first is chosen and rewritten to column 0, row 0, value 0, while
  // fixed is in mode 0 and is not a candidate.
  attach("org.example.Video", Grid{2, 0, 0, 0});

  EXPECT_EQ(ruleOf("org.example.Video"), first);
  EXPECT_EQ(ruleIds(), (std::vector{fixed, first, second}));
  EXPECT_EQ(ruleMirror(first), (RuleMirror{first, 0, 0, 2, 0, ""}));
}

}  // namespace
}  // namespace tilora
