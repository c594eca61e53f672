/*
 * Declares the reducer cases for group membership, window lifecycle events, stored-record
 * responses, the group count and re-sorting. Each case takes the store's state by reference along
 * with its action and the environment, and returns an effect for the store to run.
 */
#pragma once

#include "workinggroup/WorkingGroupReducer.h"

namespace tilora {

// The cases that file windows into groups and keep their stored records in
// step. Every one of them ends with the groups sorted again.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::AddToGroup& action,
                              WorkingGroupEnvironment& env);
// Takes only an identity, not a handle. The action removes the window from every numbered group at
// once, not from one chosen group.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::RemoveFromGroup& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::WindowCreated& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::WindowTitleChanged& action,
                              WorkingGroupEnvironment& env);
// Unlike WindowCreated and WindowTitleChanged, which carry the window handle, this case gets only
// the window's identity.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::WindowDestory& action,
                              WorkingGroupEnvironment& env);
// The group index is an int32, the same type WorkingGroupManager::groupIndexOf reports from the
// stored records.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::AddWorkingGroupWindow& action,
                              WorkingGroupEnvironment& env);
// Removal works from a WorkingGroupWindowMirror, the stored form of a record, rather than from a
// live window.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::RemoveWorkingGroupWindow& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::UpdateWorkingGroupWindow& action,
                              WorkingGroupEnvironment& env);
// Receives the whole set of stored records at once, after a change or a load.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::WorkingGroupWindowsResponse& action,
                              WorkingGroupEnvironment& env);
// The count is meant to be 1 to 10; the environment's setUserGroupMaxCount is the shown way to
// store it.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::UpdateUserMaxGroupNum& action,
                              WorkingGroupEnvironment& env);
// WorkingGroupManager::startWorkingGroup sends this only after it has created the panel.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::AllWorkingGroupWindows& action,
                              WorkingGroupEnvironment& env);
// Recency comes from env.recentWindowIds, which sortGroups reads on each call.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::ResortWorkingGroupWindows& action,
                              WorkingGroupEnvironment& env);

}  // namespace tilora
