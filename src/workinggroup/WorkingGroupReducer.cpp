/*
 * Dispatches each action on its variant alternative to the matching `reduceCase` overload, which
 * updates the state and returns the effect to run.
 */
#include "workinggroup/WorkingGroupReducer.h"

#include <variant>

#include "workinggroup/MembershipReducer.h"
#include "workinggroup/NavigationReducer.h"

namespace tilora {

WorkingGroupEffect reduceWorkingGroup(WorkingGroupState& state, const WorkingGroupAction& action,
                                      WorkingGroupEnvironment& env) {
  return std::visit([&](const auto& which) { return reduceCase(state, which, env); }, action);
}

}  // namespace tilora
