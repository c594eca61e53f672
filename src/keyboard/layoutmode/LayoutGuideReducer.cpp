/*
 * Applies each guide action by overwriting the matching state fields with its payload; std::visit
 * picks the overload for the variant's alternative.
 */
#include "keyboard/layoutmode/LayoutGuideReducer.h"

#include <variant>

namespace tilora {

namespace {

using namespace LayoutGuideActions;

void reduce(LayoutGuideState& state, const UpdateMaskRect& action) {
  state.maskRect = action.maskRect;
}

void reduce(LayoutGuideState& state, const UpdateWorkingGroupIndex& action) {
  state.workingGroupIndex = action.workingGroupIndex;
}

void reduce(LayoutGuideState& state, const UpdateFrontmostApp& action) {
  // Both fields are set together, so a default-built action clears the application and the blocked
  // flag at once.
  state.quickConfigApp = action.quickConfigApp;
  state.blocked = action.blocked;
}

}  // namespace

LayoutGuideEffect reduceLayoutGuide(LayoutGuideState& state, const LayoutGuideAction& action,
                                    LayoutGuideEnvironment&) {
  std::visit([&](const auto& a) { reduce(state, a); }, action);
  return LayoutGuideEffect::none();
}

}  // namespace tilora
