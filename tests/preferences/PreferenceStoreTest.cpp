/*
 * Runs the preference reducer through the fixture's StoreTester, over the live clients and a real
 * store file. Each test lists the expected state changes and the answers received, in order.
 * Clients write when an action is reduced, and their answers come through the main queue that
 * runUntilIdle drains. Editor states get numbered(1), numbered(2), and so on from the fixture's
 * counter, one id per editor state made, and the counter never resets within a test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "preferences/PreferenceStoreFixture.h"

namespace tilora::testing {
namespace {

using namespace PreferenceActions;
using Actions = std::vector<PreferenceAction>;

class PreferenceStoreTest : public PreferenceStoreFixture {};

// The Rules pane asks for the ruled apps, the applications and the rules, in
// that order; the answers arrive in the same order, so every editor state is
// made with the fresh lists.
TEST_F(PreferenceStoreTest, RulesPaneLoadBuildsEditorStatesWithTheFreshLists) {
  // Editor is both installed and stored as an extra app. So it appears twice in apps: first as the
  // extra app, then in the catalogue after Browser by name.
  install("editor.desktop", "Editor");
  install("browser.desktop", "Browser");
  const RuleMirror half = storedRule(Rule{.column = 1, .mode = 0, .row = 0, .value = 2});
  const RuleMirror full = storedRule(Rule{.column = 0, .mode = 2, .row = 0, .value = 1});
  file.store().insert(RuledApp{.bundleID = "editor.desktop", .rule = half.id});
  file.store().insert(ExtraApp{.bundleID = "editor.desktop"});
  file.data().save();
  // The ruled apps are read back from the client after saving, so the expected list equals what
  // the client emits.
  const auto ruled = ruledApps();
  const std::vector<AppInfo> apps{
      {"editor.desktop", "Editor"}, {"browser.desktop", "Browser"}, {"editor.desktop", "Editor"}};

  tester.send(AllRuledApp{});
  tester.send(AllApps{});
  tester.send(AllRules{});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        s.ruledApps = ruled;
        s.apps = apps;
        s.rules = {half, full};
        // Every rule gets an editor state holding both fresh lists, because their answers were
        // reduced before the rules answer.
        s.rulesDetail = {{numbered(1), half, ruled, apps}, {numbered(2), full, ruled, apps}};
      },
      {RuledAppsResponse{ruled}, AppsResponse{apps}, RulesResponse{{half, full}}});
}

TEST_F(PreferenceStoreTest, EveryRulesResponseGivesEveryEditorStateANewId) {
  const RuleMirror rule = storedRule(Rule{.value = 1});

  tester.send(AllRules{});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        s.rules = {rule};
        s.rulesDetail = {{numbered(1), rule, {}, {}}};
      },
      {RulesResponse{{rule}}});
  // For the same rule, the second answer only changes the editor state's id, from 1 to 2.
  tester.send(AllRules{});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        s.rulesDetail = {{numbered(2), rule, {}, {}}};
      },
      {RulesResponse{{rule}}});
}

// The clients do their work when the action is reduced; only the answer waits
// for the main queue, and that is what closing the window drops.
TEST_F(PreferenceStoreTest, OnDisappearDropsPendingAnswersButNotTheWritesMade) {
  const RuleMirror rule = storedRule(Rule{.value = 1});
  tester.send(AllRules{});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        s.rules = {rule};
        s.rulesDetail = {{numbered(1), rule, {}, {}}};
      },
      {RulesResponse{{rule}}});

  // Each of these writes the store as it is reduced: a second rule is added, a deactivated ruled
  // app is made for Editor, and the first rule's mode becomes 1. OnDisappear then discards every
  // answer still queued, the AllApps answer included.
  tester.send(AddRule{});
  tester.send(ToggleExcluded{"editor.desktop"});
  tester.send(RuleDetail{numbered(1), RuleDetailActions::UpdateMode{1}});
  tester.send(AllApps{});
  tester.send(OnDisappear{});
  tester.runUntilIdle();

  // The writes are checked in the file itself, since the state never received their answers.
  EXPECT_EQ(file.store().fetchAll<Rule>().size(), 2u);
  EXPECT_EQ(file.store().find<Rule>(rule.id)->mode, 1);
  ASSERT_EQ(ruledApps().size(), 1u);
  EXPECT_TRUE(ruledApps()[0].deactivated);
}

// The application list: the extra apps that can be located, in store order,
// then the catalogue by name; an extra app in the catalogue is listed twice.
TEST_F(PreferenceStoreTest, ExtraAppThatCannotBeLocatedIsLeftOutButKept) {
  install("notes.desktop", "Notes");
  install("atlas.desktop", "Atlas");
  const AppInfo notes{"notes.desktop", "Notes"};
  const AppInfo atlas{"atlas.desktop", "Atlas"};

  tester.send(AddExtraApp{"notes.desktop"});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        // The extra app comes first, then the catalogue sorted by name, Atlas before Notes.
        s.apps = {notes, atlas, notes};
      },
      {AppsResponse{{notes, atlas, notes}}});
  tester.send(AddExtraApp{"removed.desktop"});
  // removed.desktop is not installed, so the answer and the state stay as they were. The entry is
  // still stored, as checked below.
  tester.runUntilIdle({}, {AppsResponse{{notes, atlas, notes}}});

  const auto extras = file.store().fetchAll<ExtraApp>();
  ASSERT_EQ(extras.size(), 2u);
  EXPECT_EQ(extras[1].value.bundleID, "removed.desktop");

  tester.send(RemoveExtraApp{"notes.desktop"});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        // Removing Notes as an extra app leaves only its catalogue entry.
        s.apps = {atlas, notes};
      },
      {AppsResponse{{atlas, notes}}});
}

TEST_F(PreferenceStoreTest, RemovingAVanishedRuleStillAnswersWithTheStoredRules) {
  const RuleMirror kept = storedRule(Rule{.value = 1});
  const RuleMirror gone = storedRule(Rule{.value = 2});
  // The rule is deleted before RemoveRule is sent, so the client has nothing to remove but still
  // answers with the rules that remain.
  file.store().remove(gone.id);
  file.data().save();

  tester.send(RemoveRule{gone});
  tester.runUntilIdle(
      [&](PreferenceState& s) {
        s.rules = {kept};
        s.rulesDetail = {{numbered(1), kept, {}, {}}};
      },
      {RulesResponse{{kept}}});
}

TEST_F(PreferenceStoreTest, AddRuleByBundleIdPassesItsPayloadInOrder) {
  // Mode, column, row and value each get a different number, so any swap between them would change
  // the mirror checked below.
  tester.send(AddRuleByBundleID{.mode = 1,
                                .column = 2,
                                .row = 3,
                                .value = 5,
                                .deactivated = false,
                                .mainOnly = true,
                                .bundleID = "editor.desktop"});
  scheduler.runUntilIdle();

  ASSERT_EQ(tester.state().rules.size(), 1u);
  const RuleMirror& rule = tester.state().rules[0];
  EXPECT_EQ(rule, (RuleMirror{rule.id, 2, 3, 1, 5, ""}));
  const auto ruled = ruledApps();
  ASSERT_EQ(ruled.size(), 1u);
  EXPECT_EQ(ruled[0].bundleID, "editor.desktop");
  EXPECT_TRUE(ruled[0].mainOnly);
  EXPECT_FALSE(ruled[0].deactivated);
  // The new ruled app is linked to the rule that was just made.
  EXPECT_EQ(ruled[0].rule->id(), rule.id);
}

TEST_F(PreferenceStoreTest, MainWindowAndExcludedTogglesAnswerWithTheRuledApps) {
  // Editor has no ruled app yet. The first toggle creates one and the second sets deactivated on
  // that same entry, so a single entry carries both flags, in the state and in the store alike.
  tester.send(ToggleMainOnly{"editor.desktop"});
  tester.send(ToggleExcluded{"editor.desktop"});
  scheduler.runUntilIdle();

  const std::vector<RuledAppMirror> expected{
      {.bundleID = "editor.desktop", .deactivated = true, .mainOnly = true}};
  EXPECT_EQ(tester.state().ruledApps, expected);
  EXPECT_EQ(ruledApps(), expected);
}

}  // namespace
}  // namespace tilora::testing
