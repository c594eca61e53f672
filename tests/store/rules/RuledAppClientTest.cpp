/*
 * Tests the ruled-application client. A parameterised suite runs the two flag toggles once per
 * flag, and the rule toggle attaches, moves and detaches an application's rule. Through `checked`,
 * each call also shows that what it emitted equals the full list from `all` and that nothing is
 * left unsaved. Records left with no rule and no flag are deleted, and the tests check that the
 * rules themselves stay in place.
 */
#include "store/RuledAppClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/rules/ClientFixture.h"

namespace tilora {
namespace {

using testing::effectResults;
using testing::emitted;
using RuledApps = RuledAppClient::RuledApps;

class RuledAppClientTest : public testing::ClientFixture {
 protected:
  // Adds a rule and returns it; the newest rule is last in the emitted list.
  RuleMirror newRule() { return emitted(rules.add()).back(); }

  // Wraps a rule's identifier in the handle that a ruled app's mirror carries, for building
  // expected lists.
  RuleHandle handle(const RuleMirror& rule) { return RuleHandle(rule.id, store()); }

  // What `effect` emits, checked to be every ruled app as `all` lists them, saved.
  RuledApps checked(const Effect<RuledApps>& effect) {
    auto apps = emitted(effect);
    EXPECT_EQ(apps, emitted(ruledApps.all()));
    EXPECT_FALSE(store().hasChanges());
    return apps;
  }
};

// One of the two flag toggles, with the flag it flips and the other one.
struct FlagToggle {
  const char* name;
  std::function<Effect<RuledApps>(RuledAppClient&, const std::string&)> toggle;
  // Member pointers to the flag this toggle flips and to the other one, so one test body serves
  // both toggles.
  bool RuledApp::*flag;
  bool RuledApp::*otherFlag;
};

class FlagToggleTest : public RuledAppClientTest, public ::testing::WithParamInterface<FlagToggle> {
 protected:
  RuledApps toggle(const std::string& bundleID) {
    return checked(GetParam().toggle(ruledApps, bundleID));
  }

  // Returns a copy of `app` with the given flag set; the argument is taken by value, so the
  // caller's record is untouched.
  RuledApp withFlag(RuledApp app, bool RuledApp::*flag) {
    app.*flag = true;
    return app;
  }

  // Builds the mirror expected in the client's list for `app`, resolved against the current store.
  RuledAppMirror mirror(const RuledApp& app) { return RuledAppMirror::from(app, store()); }
};

TEST_P(FlagToggleTest, CreatesTheRecordWithTheFlagAndDeletesItWhenEmptyAgain) {
  // The first toggle on an application with no record creates a record holding only this flag. The
  // second toggle clears the flag, and the now-empty record is deleted.
  auto flagged = mirror(withFlag(RuledApp{.bundleID = "org.example.Editor"}, GetParam().flag));

  EXPECT_EQ(toggle("org.example.Editor"), RuledApps{flagged});
  reopen();
  EXPECT_EQ(emitted(ruledApps.all()), RuledApps{flagged});

  EXPECT_EQ(toggle("org.example.Editor"), RuledApps{});
  reopen();
  EXPECT_TRUE(store().fetchAll<RuledApp>().empty());
}

TEST_P(FlagToggleTest, ClearingTheFlagKeepsARecordThatStillHasARuleOrTheOtherFlag) {
  auto rule = newRule();
  RuledApp withRule{.bundleID = "org.example.Editor", .rule = rule.id};
  // Terminal starts with the other flag only, so clearing this flag on it later must keep its
  // record.
  auto withOther = withFlag(RuledApp{.bundleID = "org.example.Terminal"}, GetParam().otherFlag);
  store().insert(withRule);
  store().insert(withOther);
  data().save();

  auto flagged = toggle("org.example.Editor");
  // Editor's existing record gains the flag, keeps its rule and stays first in the list.
  EXPECT_EQ(flagged.front(), mirror(withFlag(withRule, GetParam().flag)));
  toggle("org.example.Editor");
  toggle("org.example.Terminal");
  // After each application's flag is set and cleared again, both records are back as inserted:
  // Editor with its rule, Terminal with the other flag.
  EXPECT_EQ(toggle("org.example.Terminal"), (RuledApps{mirror(withRule), mirror(withOther)}));
}

INSTANTIATE_TEST_SUITE_P(Flags, FlagToggleTest,
                         ::testing::Values(FlagToggle{"MainOnly",
                                                      [](RuledAppClient& c, const std::string& id) {
                                                        return c.toggleMainOnly(id);
                                                      },
                                                      &RuledApp::mainOnly, &RuledApp::deactivated},
                                           FlagToggle{"Excluded",
                                                      [](RuledAppClient& c, const std::string& id) {
                                                        return c.toggleExcluded(id);
                                                      },
                                                      &RuledApp::deactivated, &RuledApp::mainOnly}),
                         [](const ::testing::TestParamInfo<FlagToggle>& info) {
                           // Names each instance after its toggle, giving the suffixes MainOnly
                           // and Excluded.
                           return info.param.name;
                         });

TEST_F(RuledAppClientTest, ToggleRuledAppMovesTheAppAndLeavesThePreviousRuleInPlace) {
  auto previous = newRule();
  auto next = newRule();
  checked(ruledApps.toggleRuledApp("org.example.Editor", previous));

  auto apps = checked(ruledApps.toggleRuledApp("org.example.Editor", next));

  // Editor is listed once, with neither flag set and the new rule.
  EXPECT_EQ(apps, (RuledApps{{"org.example.Editor", false, false, handle(next)}}));
  // The previous rule still exists even though no application uses it now.
  EXPECT_EQ(ruleIds(), (std::vector{previous.id, next.id}));
}

TEST_F(RuledAppClientTest, ToggleRuledAppAgainDetachesAndDeletesAnEmptyRecord) {
  auto rule = newRule();
  checked(ruledApps.toggleRuledApp("org.example.Editor", rule));
  checked(ruledApps.toggleRuledApp("org.example.Mail", rule));
  // Mail is also excluded, so detaching its rule later must keep its record.
  checked(ruledApps.toggleExcluded("org.example.Mail"));
  reopen();

  // Toggling an application with the rule it already has detaches the rule; Editor is left empty,
  // and its record is deleted.
  checked(ruledApps.toggleRuledApp("org.example.Editor", rule));
  auto apps = checked(ruledApps.toggleRuledApp("org.example.Mail", rule));

  // The second field is the excluded flag, set by the earlier toggleExcluded call.
  EXPECT_EQ(apps, (RuledApps{{"org.example.Mail", true, false, std::nullopt}}));
  EXPECT_EQ(ruleIds(), std::vector{rule.id});
  reopen();
  EXPECT_EQ(emitted(ruledApps.all()), apps);
}

TEST_F(RuledAppClientTest, ToggleRuledAppWithAGoneRuleEmitsNothingAndChangesNothing) {
  auto rule = newRule();
  checked(ruledApps.toggleRuledApp("org.example.Editor", rule));
  // Removing the rule clears Editor's link to it.
  emitted(rules.remove(rule));
  auto before = emitted(ruledApps.all());

  for (const char* bundleID : {"org.example.Editor", "org.example.Mail"}) {
    // A removed rule is refused both for an application that had it and for one with no record.
    EXPECT_TRUE(effectResults(ruledApps.toggleRuledApp(bundleID, rule)).empty());
  }
  EXPECT_FALSE(store().hasChanges());
  EXPECT_EQ(emitted(ruledApps.all()), before);
}

TEST_F(RuledAppClientTest, ListedRuleHandlesShowTheRulesCurrentFields) {
  auto rule = newRule();
  auto apps = checked(ruledApps.toggleRuledApp("org.example.Editor", rule));

  emitted(rules.updateValue(rule.id, 0));

  ASSERT_TRUE(apps.front().rule);
  // The handle in the earlier list reads the rule's present fields, so it shows the value written
  // after the list was emitted.
  EXPECT_EQ(apps.front().rule->current()->value, 0);
}

}  // namespace
}  // namespace tilora
