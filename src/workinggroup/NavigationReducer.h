#pragma once

#include "workinggroup/WorkingGroupReducer.h"

namespace tilora {

// Width of one large window tile on the panel, the gap and the margins of a row.
inline constexpr double kTileStride = 165;
inline constexpr double kRowTrim = 25;
inline constexpr double kRowMargin = 30;

// The sideways shift of the selected group's row: zero while the row fits the
// screen, otherwise growing from the third window on so that the selection
// stays in view (zero or negative).
double selectedRowPadding(const WorkingGroupState& state);

// The cases that open the panel's view of the groups, move the selection and
// follow the pointer.
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::ShowWorkingGroupWindows& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::IncreaseWindowIndex& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::ReduceWindowIndex& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::IncreaseGroupIndex& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::ReduceGroupIndex& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::WindowHoving& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::MouseMoved& action,
                              WorkingGroupEnvironment& env);
WorkingGroupEffect reduceCase(WorkingGroupState& state,
                              const WorkingGroupActions::FrontmostWindow& action,
                              WorkingGroupEnvironment& env);

}  // namespace tilora
