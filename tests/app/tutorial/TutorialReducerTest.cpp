/*
 * Table test for `reduceTutorial`. Each case applies one action to a copy of a start state. The
 * expected result is the same start with only the fields named in the case's `change` lambda
 * altered. Any other field that moves, or any effect that is returned, fails the case. `midLesson`
 * moves every field away from its default, so an unintended reset shows up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/tutorial/TutorialReducer.h"

namespace tilora {
namespace {

using namespace TutorialActions;

// Every field away from its initial value.
TutorialState midLesson(bool panelShown) {
  // `panelShown` lets the Restart case start with the group list visible and check that it gets
  // hidden.
  TutorialState state;
  state.x = 0.1;
  state.y = 0.2;
  state.width = 0.3;
  state.height = 0.4;
  state.texts = {"Press down arrow x2.", "\u2193"};
  state.startLayout = true;
  state.endLayout = true;
  state.startGroup = true;
  state.endGroup = true;
  state.groupIndex = 2;
  state.windowIndex = 1;
  state.showGroupList = panelShown;
  state.showFrontmost = true;
  return state;
}

// `change` is applied to a copy of `start` to build the expected state.
struct ReducerCase {
  const char* what;
  TutorialState start;
  TutorialAction action;
  // What the action changes in `start`.
  std::function<void(TutorialState&)> change;
};

TEST(TutorialReducerTest, EachActionChangesItsFieldsAndNoOthers) {
  const std::vector<ReducerCase> cases = {
      {"resize", midLesson(false), Resize{0.5, 0, 0.5, 1},
       [](TutorialState& s) {
         // Resize's four values go to x, y, width and height in that order.
         s.x = 0.5;
         s.y = 0;
         s.width = 0.5;
         s.height = 1;
       }},
      {"updateText", midLesson(false), UpdateText{{"esc"}},
       [](TutorialState& s) { s.texts = {"esc"}; }},
      {"updateText with none", midLesson(false), UpdateText{},
       [](TutorialState& s) { s.texts = {}; }},
      {"updateGroup", midLesson(false), UpdateGroup{0, 2, true},
       [](TutorialState& s) {
         s.groupIndex = 0;
         s.windowIndex = 2;
         s.showGroupList = true;
       }},
      {"updateFrontmost", midLesson(false), UpdateFrontmost{false},
       [](TutorialState& s) { s.showFrontmost = false; }},
      {"startLayout", midLesson(false), StartLayout{},
       [](TutorialState& s) { s.endLayout = false; }},
      {"startLayout from the start", TutorialState{}, StartLayout{},
       [](TutorialState& s) { s.startLayout = true; }},
      {"stopLayout", TutorialState{}, StopLayout{}, [](TutorialState& s) { s.endLayout = true; }},
      {"startGroup", midLesson(false), StartGroup{},
       [](TutorialState& s) {
         // StartGroup also shows the group list and leaves `startGroup` as it was, here already
         // true.
         s.endGroup = false;
         s.showGroupList = true;
       }},
      {"stopGroup", TutorialState{}, StopGroup{}, [](TutorialState& s) { s.endGroup = true; }},
      {"restart keeps the texts", midLesson(true), Restart{},
       [](TutorialState& s) {
         // Restart clears the lesson flags and indices and puts the frame back to the centre,
         // {0.25, 0.25, 0.5, 0.5}, but keeps the texts.
         s.startLayout = s.endLayout = s.startGroup = s.endGroup = false;
         s.showGroupList = s.showFrontmost = false;
         s.groupIndex = s.windowIndex = 0;
         s.x = s.y = 0.25;
         s.width = s.height = 0.5;
       }},
  };
  for (const auto& c : cases) {
    TutorialState state = c.start;
    // A default environment is made fresh for each case.
    TutorialEnvironment env;
    const TutorialEffect effect = reduceTutorial(state, c.action, env);

    TutorialState expected = c.start;
    c.change(expected);
    EXPECT_EQ(state, expected) << c.what;
    // None of these actions should produce an effect.
    EXPECT_TRUE(effect.items().empty()) << c.what;
  }
}

}  // namespace
}  // namespace tilora
