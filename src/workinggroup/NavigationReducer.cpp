#include "workinggroup/NavigationReducer.h"

#include <algorithm>
#include <optional>

#include "layout/ScreenFrames.h"
#include "workinggroup/SortGroups.h"

namespace tilora {

namespace {

using namespace WorkingGroupActions;
using State = WorkingGroupState;
using Env = WorkingGroupEnvironment;

WorkingGroupEffect none() {
  return WorkingGroupEffect::none();
}

int groupCount(const State& state) {
  return static_cast<int>(state.groups.size());
}

// Windows in the selected group; none when the selection points at no group.
int selectedGroupSize(const State& state) {
  const int index = state.selectedGroupIndex;
  if (index < 0 || index >= groupCount(state)) return 0;
  return static_cast<int>(state.groups[index].size());
}

std::optional<int> positionIn(const std::vector<Uuid>& group, const Uuid& identity) {
  const auto found = std::find(group.begin(), group.end(), identity);
  if (found == group.end()) return std::nullopt;
  return static_cast<int>(found - group.begin());
}

bool selectedGroupContains(const State& state, const Uuid& identity) {
  return selectedGroupSize(state) > 0 &&
         groupContains(state.groups[state.selectedGroupIndex], identity);
}

// Selects the hovered window when it is in the selected group (the first group
// holding it decides).
bool selectHovered(State& state, const Uuid& identity) {
  for (int i = 0; i < groupCount(state); ++i) {
    const auto position = positionIn(state.groups[i], identity);
    if (!position) continue;
    if (i != state.selectedGroupIndex) return false;
    state.selectedWindowIndex = *position;
    return true;
  }
  return false;
}

// Steps the selected group by `step` (1 or −1) with wrap-around, past empty
// groups, when at least two groups hold windows.
void stepGroup(State& state, int step) {
  const int count = groupCount(state);
  const auto filled = std::count_if(state.groups.begin(), state.groups.end(),
                                    [](const auto& group) { return !group.empty(); });
  if (filled < 2) return;
  int index = state.selectedGroupIndex;
  do {
    index = ((index + step) % count + count) % count;
  } while (state.groups[index].empty());
  state.selectedGroupIndex = index;
  state.selectedWindowIndex = 0;
  state.groupLeadingPadding = selectedRowPadding(state);
}

// Selects the front-most window's group: the last group holding it wins.
void selectGroupOf(State& state, const Uuid& identity) {
  for (int i = 0; i < groupCount(state); ++i) {
    if (!groupContains(state.groups[i], identity)) continue;
    state.selectedGroupIndex = i;
    state.selectedWindowIndex = 0;
  }
}

}  // namespace

double selectedRowPadding(const State& state) {
  const int windows = selectedGroupSize(state);
  const double width = (windows + 1) * kTileStride - kRowTrim + kRowMargin;
  // A row of one window (or none) has nothing to scroll through.
  if (width <= state.screenWidth || windows < 2) return 0;
  const int steps = std::max(state.selectedWindowIndex - 1, 0);
  return (state.screenWidth - width) / (windows - 1) * steps;
}

WorkingGroupEffect reduceCase(State& state, const ShowWorkingGroupWindows& action, Env& env) {
  const WindowRef frontmost = env.frontmostWindow();
  if (!frontmost) {
    state.frontmostAppID = std::nullopt;
    return none();
  }
  const Uuid identity = frontmost->identity();
  state.frontmostAppID = bundleIdOf(*frontmost);
  state.singleGroup = action.singleGroup;
  state.singleGroupIndex = action.group;
  sortGroups(state, env);
  selectGroupOf(state, identity);
  if (action.group) {
    state.selectedGroupIndex = std::max(groupCount(state) - 1, 0);
    state.selectedWindowIndex = 0;
    state.groupLeadingPadding = 0;
  }
  if (const auto width = env.mainScreenWidth()) state.screenWidth = *width;
  // Opens on the window after the front-most one, as an application switcher does.
  if (!action.group || selectedGroupContains(state, identity)) {
    return WorkingGroupEffect::send(IncreaseWindowIndex{}).receiveOnMainQueue();
  }
  return none();
}

WorkingGroupEffect reduceCase(State& state, const IncreaseWindowIndex&, Env&) {
  const int windows = selectedGroupSize(state);
  state.selectedWindowIndex += 1;
  // Wraps to the first window, also from a selection left beyond a group that
  // has shrunk; in an empty group the selection stays outside it.
  if (windows > 0 && state.selectedWindowIndex >= windows) state.selectedWindowIndex = 0;
  state.groupLeadingPadding = selectedRowPadding(state);
  return none();
}

WorkingGroupEffect reduceCase(State& state, const ReduceWindowIndex&, Env&) {
  const int windows = selectedGroupSize(state);
  state.selectedWindowIndex -= 1;
  // Wraps to the last window (−1 in an empty group); a selection left beyond a
  // group that has shrunk comes back to its last window too.
  const bool beyond = windows > 0 && state.selectedWindowIndex >= windows;
  if (state.selectedWindowIndex < 0 || beyond) state.selectedWindowIndex = windows - 1;
  state.groupLeadingPadding = selectedRowPadding(state);
  return none();
}

WorkingGroupEffect reduceCase(State& state, const IncreaseGroupIndex&, Env&) {
  stepGroup(state, 1);
  return none();
}

WorkingGroupEffect reduceCase(State& state, const ReduceGroupIndex&, Env&) {
  stepGroup(state, -1);
  return none();
}

WorkingGroupEffect reduceCase(State& state, const WindowHoving& action, Env& env) {
  if (!env.allowMouseActive() && action.identity) {
    // The panel appeared under a resting pointer: select once the mouse moves.
    state.hovingWindowIDWithDeactive = action.identity;
    return none();
  }
  state.hovingWindowIDWithDeactive = std::nullopt;
  state.hovingWindowID = action.identity;
  if (action.identity && selectHovered(state, *action.identity)) state.groupLeadingPadding = 0;
  return none();
}

WorkingGroupEffect reduceCase(State& state, const MouseMoved&, Env&) {
  if (!state.hovingWindowIDWithDeactive) return none();
  const Uuid identity = *state.hovingWindowIDWithDeactive;
  state.hovingWindowID = identity;
  state.hovingWindowIDWithDeactive = std::nullopt;
  if (selectHovered(state, identity)) state.groupLeadingPadding = selectedRowPadding(state);
  return none();
}

WorkingGroupEffect reduceCase(State&, const FrontmostWindow& action, Env& env) {
  return WorkingGroupEffect::fireAndForget(
      [hidePanel = env.hidePanel, &desktop = env.desktop, identity = action.identity] {
        hidePanel();
        ScreenFrames(desktop).raiseWindowWithIdentity(identity);
      });
}

}  // namespace tilora
