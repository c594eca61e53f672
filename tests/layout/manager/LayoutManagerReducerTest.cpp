/*
 * Runs reduceLayoutManager in a StoreTester with its own state and checks, for each action, the
 * state change it makes and the actions its effects send back. The fixture's manager shares the
 * desktop and store, with auto layout off. Three applications are registered: the editor, the
 * viewer, and a main-window-only player. Tests cover reloading, rule changes fanning out to their
 * applications, title changes, cancellation identifiers and the store's change hook.
 */
#include "layout/LayoutManagerReducer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/RuleCells.h"
#include "layout/manager/LayoutManagerFixture.h"
#include "support/EffectResults.h"
#include "support/StoreTester.h"

namespace tilora {
namespace {

using namespace LayoutAction;
using testing::effectResults;
using testing::LayoutManagerFixture;
using Tester =
    testing::StoreTester<LayoutManagerState, LayoutManagerAction, LayoutManagerEnvironment>;

const std::string kEditor = "org.example.Editor";
const std::string kViewer = "org.example.Viewer";
const std::string kPlayer = "org.example.Player";

// The reducer on its own store, step by step. The fixture's manager sees the
// same desktop; auto layout is off so that it leaves the windows alone.
class LayoutManagerReducerTest : public LayoutManagerFixture {
 protected:
  LayoutManagerReducerTest() {
    setApp(kEditor, leftHalf);
    setApp(kViewer, rightHalf);
    // The third argument makes the player main-window-only; it shares the editor's left-half rule.
    setApp(kPlayer, leftHalf, true);
    autoLayoutDisabled = true;
  }

  std::vector<RuledAppMirror> storedApps() {
    // front() takes the first result the client's all() effect yields.
    return effectResults(RuledAppClient::live(data).all()).front();
  }
  std::vector<RuleMirror> storedRules() {
    return effectResults(RuleClient::live(data).all()).front();
  }

  RecordId leftHalf = addRule(kFixedPositionMode, 2, 1, {true, false});
  RecordId rightHalf = addRule(kFixedPositionMode, 2, 1, {false, true});
  // The tester gets its own environment(), which reads the same autoLayoutDisabled flag as the
  // fixture's manager.
  Tester tester{LayoutManagerState::initial(kOwnBundle), reduceLayoutManager, environment(),
                scheduler};
};

TEST_F(LayoutManagerReducerTest, ReloadAllDropsTheBindingsAndLoadsBothLists) {
  const auto window = open(sim.launchApplication(kEditor), "Notes", {0, 40, 500, 500});
  // Each send takes the action, the expected change to the state and the actions its effects must
  // send back; a front-most window not laid out yet is sent on as WindowCreated.
  tester.send(FrontmostWindowChanged{window},
              [&](LayoutManagerState& s) { s.frontmostWindow = window; }, {WindowCreated{window}});
  const RecordId record = remember(kEditor, "Notes", {0, 0, 0.5, 0.5}, "");
  // A result whose originLayoutID names a record binds the window both to its application and to
  // that record.
  tester.send(LayoutWindow{{LayoutResult{.w = 500, .h = 500, .originLayoutID = record}, window}},
              [&](LayoutManagerState& s) {
                s.windows[window->identity()] = kEditor;
                s.layouts[window->identity()] = record;
              });

  // The lists are read before ReloadAll so the responses it produces can be compared against them.
  const auto apps = storedApps();
  const auto rules = storedRules();
  tester.send(ReloadAll{},
              [&](LayoutManagerState& s) {
                s.layouts.clear();
                s.windows.clear();
                s.frontmostWindow = nullptr;
                s.ruledApps = apps;
                s.rules = rules;
              },
              {AllRuledApp{}, AllRules{}, RuledAppsResponse{apps}, RulesResponse{rules}});
}

TEST_F(LayoutManagerReducerTest, ChangedRuleLaysOutEachOfItsApplicationsInListOrder) {
  const auto apps = storedApps();
  tester.send(AllRuledApp{}, [&](LayoutManagerState& s) { s.ruledApps = apps; },
              {RuledAppsResponse{apps}});
  // In list order, apps[0] (editor) and apps[2] (player) use leftHalf; the viewer at apps[1] is
  // left out.
  tester.send(RuleUpdated{leftHalf}, {}, {LayoutByRuledApp{apps[0]}, LayoutByRuledApp{apps[2]}});
  // An updated application lays out only itself.
  tester.send(RuledAppUpdated{apps[1]}, {}, {LayoutByRuledApp{apps[1]}});
}

TEST_F(LayoutManagerReducerTest, UnboundWindowIsDecidedAgainWhenItsTitleChanges) {
  const auto window = open(sim.launchApplication(kEditor), "Notes", {0, 40, 500, 500});
  tester.send(WindowTitleChanged{window});
  // The unbound window's title change leads to WindowCreated with no change to state.
  tester.runUntilIdle({}, {WindowCreated{window}});
}

TEST_F(LayoutManagerReducerTest, EveryEffectRunsUnderTheStoresCancellationIdentifier) {
  auto state = LayoutManagerState::initial(kOwnBundle);
  auto env = environment();
  const LayoutManagerAction actions[] = {AllRules{}, AllRuledApp{}, ReloadAll{}};
  for (const auto& action : actions) {
    const auto effect = reduceLayoutManager(state, action, env);
    ASSERT_FALSE(effect.isNone());
    for (const auto& item : effect.items()) {
      // Each effect item carries exactly one id, the store's cancellation identifier.
      EXPECT_EQ(item.ids, std::vector<CancelId>{LayoutManagerCancelId});
    }
  }
}

// A batch is judged by one record: the first inserted, else the first updated,
// else the first deleted.
TEST_F(LayoutManagerReducerTest, ChangeHookJudgesABatchByItsFirstRecord) {
  // Only this test lets the fixture's manager lay out windows.
  autoLayoutDisabled = false;
  const Rect elsewhere{500, 300, 600, 400};
  const auto window = open(sim.launchApplication(kEditor), "Notes", elsewhere);
  // Opening laid the ruled editor out to the left half; it is moved back so a later layout shows
  // up as a change.
  sim.moveWindow(window, elsewhere);
  settle();
  ObjectStore& store = data.container();
  Rule rule = *store.find<Rule>(leftHalf);
  // Cells {false, true} on 1 row and 2 columns select the right half.
  rule.value = encodeCells({false, true}, 1, 2);

  store.update(leftHalf, rule);
  store.insert(Layout{.bundleID = kViewer, .windowTitles = "Other"});
  data.save();
  // This batch holds both the rule update and a layout insert; the insert is judged first, so the
  // window stays.
  EXPECT_EQ(window->frame(), elsewhere) << "judged by the inserted layout record";

  store.update(leftHalf, Rule{});
  // Both updates are to the same rule; after saving, the stored rule is the right-half one.
  store.update(leftHalf, rule);
  data.save();
  EXPECT_EQ(window->frame(), (Rect{960, 40, 960, 1040})) << "judged by the updated rule";
}

}  // namespace
}  // namespace tilora
