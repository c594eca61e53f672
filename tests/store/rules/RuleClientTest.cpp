/*
 * Exercises the live rule client on a reopenable store file: adding rules, removing them while
 * keeping the records that pointed to them, and the five single-field updates. After each call the
 * tests check that the store has no unsaved changes. Where it matters, they also check that a
 * reopen reads the same list back, so every call that emits must also have saved.
 */
#include "store/RuleClient.h"

#include <gtest/gtest.h>

#include <functional>

#include "store/rules/ClientFixture.h"

namespace tilora {
namespace {

using testing::effectResults;
using testing::emitted;

class RuleClientTest : public testing::ClientFixture {};

TEST_F(RuleClientTest, AddTwiceCreatesTwoWholeScreenFixedRules) {
  auto first = emitted(rules.add());
  auto second = emitted(rules.add());

  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  // The second add leaves the first rule unchanged, and it stays first in the list.
  EXPECT_EQ(second[0], first[0]);
  EXPECT_NE(second[0].id, second[1].id);
  for (const auto& rule : second) {
    // Both rules carry the same default fields; only the identifiers differ.
    EXPECT_EQ(rule, (RuleMirror{rule.id, 0, 0, 0, 1, ""}));
  }
  EXPECT_FALSE(store().hasChanges());
  reopen();
  EXPECT_EQ(emitted(rules.all()), second);
}

TEST_F(RuleClientTest, RemoveKeepsTheAppsAndHotkeyOfTheRuleWithoutIt) {
  auto kept = emitted(rules.add())[0];
  auto removed = emitted(rules.add())[1];
  auto app = store().insert(RuledApp{.bundleID = "org.example.Editor", .rule = removed.id});
  auto hotkey = store().insert(Shortcut{.type = 3, .rule = removed.id});

  EXPECT_EQ(emitted(rules.remove(removed)), RuleClient::Rules{kept});

  reopen();
  EXPECT_EQ(emitted(rules.all()), RuleClient::Rules{kept});
  ASSERT_NE(store().find<RuledApp>(app), nullptr);
  // Removing the rule clears the app's and the hotkey's link to it instead of deleting them, and
  // this survives a reopen.
  EXPECT_EQ(store().find<RuledApp>(app)->rule, std::nullopt);
  ASSERT_NE(store().find<Shortcut>(hotkey), nullptr);
  EXPECT_EQ(store().find<Shortcut>(hotkey)->rule, std::nullopt);
}

TEST_F(RuleClientTest, RemoveOfAGoneRuleOrAnotherRecordChangesNothingAndStillEmits) {
  auto rule = emitted(rules.add())[0];
  auto gone = emitted(rules.add())[1];
  emitted(rules.remove(gone));
  auto app = store().insert(RuledApp{.bundleID = "org.example.Editor"});
  store().insert(ExtraApp{"org.example.Extra"});
  data().save();

  // A copy whose identifier names a ruled app must not delete that record.
  auto notARule = RuleMirror{app};
  // Removing a rule that is already gone still emits the current list, here the one remaining
  // rule.
  EXPECT_EQ(emitted(rules.remove(gone)), RuleClient::Rules{rule});
  EXPECT_EQ(emitted(rules.remove(notARule)), RuleClient::Rules{rule});
  EXPECT_NE(store().find<RuledApp>(app), nullptr);
  EXPECT_FALSE(store().hasChanges());
}

struct FieldUpdate {
  const char* name;
  // Starts the update of this field on the given record identifier.
  std::function<Effect<RuleMirror>(RuleClient&, RecordId)> update;
  std::function<void(RuleMirror&)> expected;  // the change on the copy
};

// Each update touches its own field only; changing the grid leaves the cells.
const FieldUpdate kFieldUpdates[] = {
    {"mode", [](RuleClient& c, RecordId id) { return c.updateMode(id, 1); },
     [](RuleMirror& r) { r.mode = 1; }},
    {"row", [](RuleClient& c, RecordId id) { return c.updateRow(id, 3); },
     [](RuleMirror& r) { r.row = 3; }},
    {"column", [](RuleClient& c, RecordId id) { return c.updateColumn(id, 7); },
     [](RuleMirror& r) { r.column = 7; }},
    {"value", [](RuleClient& c, RecordId id) { return c.updateValue(id, -1); },
     [](RuleMirror& r) { r.value = -1; }},
    {"monitors", [](RuleClient& c, RecordId id) { return c.updateMonitors(id, "DELL U2720Q"); },
     [](RuleMirror& r) { r.monitors = "DELL U2720Q"; }},
};

TEST_F(RuleClientTest, EachUpdateSetsOneFieldSavesAndEmitsTheRule) {
  for (const auto& field : kFieldUpdates) {
    SCOPED_TRACE(field.name);
    // Each round adds another rule, so later rounds also check that the rules changed in earlier
    // rounds kept their new values across a reopen.
    auto expected = emitted(rules.add());  // every rule, the new one last
    field.expected(expected.back());

    // The update emits only the changed rule, not the whole list.
    EXPECT_EQ(emitted(field.update(rules, expected.back().id)), expected.back());
    EXPECT_FALSE(store().hasChanges());
    reopen();
    EXPECT_EQ(emitted(rules.all()), expected);
  }
}

TEST_F(RuleClientTest, UpdatesOfAnIdThatIsNoRuleEmitNothingAndChangeNothing) {
  auto gone = emitted(rules.add())[0];
  emitted(rules.remove(gone));
  auto rule = emitted(rules.add())[0];
  auto app = store().insert(RuledApp{.bundleID = "org.example.Editor"});
  data().save();

  for (const auto& field : kFieldUpdates) {
    SCOPED_TRACE(field.name);
    // Tries both the identifier of a removed rule and the identifier of a ruled-app record.
    for (RecordId id : {gone.id, app}) {
      EXPECT_TRUE(effectResults(field.update(rules, id)).empty());
    }
    EXPECT_FALSE(store().hasChanges());
    EXPECT_EQ(emitted(rules.all()), RuleClient::Rules{rule});
    // The ruled app whose identifier was tried keeps its bundle ID, so no update wrote into a
    // record of another type.
    EXPECT_EQ(store().find<RuledApp>(app)->bundleID, "org.example.Editor");
  }
}

}  // namespace
}  // namespace tilora
