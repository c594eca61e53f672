/*
 * Applies each tutorial action to the state through a reduce overload per action type, chosen by
 * std::visit. No action produces an effect. The start actions clear their matching end flag, so a
 * lesson can begin again after it has ended; the stop actions only set theirs.
 */
#include "app/tutorial/TutorialReducer.h"

#include <variant>

namespace tilora {

namespace {

using namespace TutorialActions;
using State = TutorialState;

void reduce(State& state, const Resize& action) {
  state.x = action.x;
  state.y = action.y;
  state.width = action.width;
  state.height = action.height;
}

void reduce(State& state, const UpdateText& action) {
  state.texts = action.texts;
}

void reduce(State& state, const UpdateGroup& action) {
  state.groupIndex = action.groupIndex;
  state.windowIndex = action.windowIndex;
  state.showGroupList = action.showGroupList;
}

void reduce(State& state, const UpdateFrontmost& action) {
  state.showFrontmost = action.showFrontmost;
}

void reduce(State& state, const StartLayout&) {
  state.startLayout = true;
  // Clearing endLayout here matters when the lesson is begun again over a state where it had
  // ended.
  state.endLayout = false;
}

void reduce(State& state, const StopLayout&) {
  state.endLayout = true;
}

void reduce(State& state, const StartGroup&) {
  state.startGroup = true;
  state.endGroup = false;
  // Starting the group lesson opens the mock panel at once.
  state.showGroupList = true;
}

void reduce(State& state, const StopGroup&) {
  state.endGroup = true;
}

// The welcome screen again, the mock window back in the middle; the texts stay.
void reduce(State& state, const Restart&) {
  state.startLayout = false;
  state.endLayout = false;
  state.startGroup = false;
  state.endGroup = false;
  state.showGroupList = false;
  state.showFrontmost = false;
  state.groupIndex = 0;
  state.windowIndex = 0;
  // Back to the same centred half-size frame as the state's defaults.
  state.x = 0.25;
  state.y = 0.25;
  state.width = 0.5;
  state.height = 0.5;
}

}  // namespace

TutorialEffect reduceTutorial(TutorialState& state, const TutorialAction& action,
                              TutorialEnvironment&) {
  // An action type without a reduce overload fails to compile rather than being ignored.
  std::visit([&state](const auto& a) { reduce(state, a); }, action);
  return TutorialEffect::none();
}

}  // namespace tilora
