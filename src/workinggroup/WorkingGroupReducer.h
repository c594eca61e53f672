#pragma once

#include "arch/Effect.h"
#include "workinggroup/WorkingGroupAction.h"
#include "workinggroup/WorkingGroupEnvironment.h"
#include "workinggroup/WorkingGroupState.h"

namespace tilora {

using WorkingGroupEffect = Effect<WorkingGroupAction>;

// The working group store's reducer: files windows into groups and keeps their
// stored records in step (membership), and opens, moves and follows the
// selection on the switching panel (navigation).
WorkingGroupEffect reduceWorkingGroup(WorkingGroupState& state, const WorkingGroupAction& action,
                                      WorkingGroupEnvironment& env);

}  // namespace tilora
