#include "workinggroup/MembershipReducer.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "workinggroup/SortGroups.h"

namespace tilora {

namespace {

using namespace WorkingGroupActions;
using State = WorkingGroupState;
using Env = WorkingGroupEnvironment;
using Records = std::vector<WorkingGroupWindowMirror>;

WorkingGroupEffect none() {
  return WorkingGroupEffect::none();
}

// A records-client list, delivered as a response on a later turn of the main queue.
WorkingGroupEffect respond(Effect<Records> list) {
  return std::move(list)
      .map([](Records records) -> WorkingGroupAction {
        return WorkingGroupWindowsResponse{std::move(records)};
      })
      .receiveOnMainQueue();
}

void ensureGroupCount(State& state, std::size_t count) {
  if (state.groups.size() < count) state.groups.resize(count);
}

void removeFrom(std::vector<Uuid>& group, const Uuid& identity) {
  std::erase(group, identity);
}

bool isBound(const State& state, const Uuid& identity) {
  return state.usedWorkingGroupWindows.contains(identity);
}

bool isRecordBound(const State& state, const WorkingGroupWindowMirror& record) {
  return std::any_of(state.usedWorkingGroupWindows.begin(), state.usedWorkingGroupWindows.end(),
                     [&](const auto& binding) { return binding.second == record; });
}

// Whether the window sits in a numbered group (any group but the trailing one).
bool isFiled(const State& state, const Uuid& identity) {
  if (state.groups.empty()) return false;
  return std::any_of(state.groups.begin(), state.groups.end() - 1,
                     [&](const auto& group) { return groupContains(group, identity); });
}

Records unboundRecords(const State& state) {
  Records candidates;
  for (const auto& record : state.workingGroupWindows) {
    if (!isRecordBound(state, record)) candidates.push_back(record);
  }
  return candidates;
}

void file(State& state, const Uuid& identity, const WorkingGroupWindowMirror& record) {
  state.groups[record.groupIndex].push_back(identity);
  state.usedWorkingGroupWindows.insert_or_assign(identity, record);
}

// The group index a retitled window's record takes: that of another record of
// its application already carrying the new title (the client folds that one
// into it), else its own.
std::int32_t groupForRetitle(const State& state, const WindowRef& window,
                             const WorkingGroupWindowMirror& bound, Env& env) {
  Records others;
  for (const auto& record : state.workingGroupWindows) {
    if (record.id != bound.id) others.push_back(record);
  }
  const auto sameTitle = env.workingGroupClient.match(window, std::move(others));
  return sameTitle ? sameTitle->groupIndex : bound.groupIndex;
}

// The first known window that stands for the record and is not filed yet.
WindowRef unfiledWindowFor(const State& state, const WorkingGroupWindowMirror& record, Env& env) {
  if (!env.desktop.observation) return nullptr;
  for (const auto& window : env.desktop.observation->knownWindows()) {
    const Uuid identity = window->identity();
    if (isBound(state, identity) || isFiled(state, identity)) continue;
    if (env.workingGroupClient.match(window, {record})) return window;
  }
  return nullptr;
}

// Points every binding at its record's fresh copy; drops those whose record is gone.
void rebind(State& state) {
  auto& bindings = state.usedWorkingGroupWindows;
  for (auto binding = bindings.begin(); binding != bindings.end();) {
    const auto& records = state.workingGroupWindows;
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
      return record.id == binding->second.id;
    });
    if (found == records.end()) {
      binding = bindings.erase(binding);
    } else {
      binding->second = *found;
      ++binding;
    }
  }
}

void dropGroups(State& state, int from, int to) {
  for (int k = from; k < to && k < static_cast<int>(state.groups.size()); ++k) {
    for (const auto& identity : state.groups[k]) state.usedWorkingGroupWindows.erase(identity);
    state.groups[k].clear();
  }
}

void restoreGroups(State& state, int from, int to, Env& env) {
  const int numbered = static_cast<int>(state.groups.size()) - 1;
  for (int k = from; k < to && k < numbered; ++k) {
    for (const auto& record : state.workingGroupWindows) {
      if (record.groupIndex != k) continue;
      if (const WindowRef window = unfiledWindowFor(state, record, env)) {
        file(state, window->identity(), record);
      }
    }
  }
}

}  // namespace

WorkingGroupEffect reduceCase(State& state, const AddToGroup& action, Env& env) {
  const int numbered = static_cast<int>(state.groups.size()) - 1;
  if (action.group < 0 || action.group >= numbered) return none();
  const Uuid identity = action.window->identity();
  for (auto& group : state.groups) removeFrom(group, identity);
  state.groups[action.group].push_back(identity);
  sortGroups(state, env);
  const auto bound = state.usedWorkingGroupWindows.find(identity);
  if (bound != state.usedWorkingGroupWindows.end()) {
    WorkingGroupWindowMirror moved = bound->second;
    moved.groupIndex = action.group;
    return respond(env.workingGroupClient.update(moved));
  }
  if (auto record = env.workingGroupClient.sampleAdd(action.window, action.group)) {
    state.workingGroupWindows.push_back(*record);
    state.usedWorkingGroupWindows.insert_or_assign(identity, *record);
  }
  return none();
}

WorkingGroupEffect reduceCase(State& state, const RemoveFromGroup& action, Env& env) {
  if (!state.groups.empty()) {
    for (auto group = state.groups.begin(); group != state.groups.end() - 1; ++group) {
      removeFrom(*group, action.identity);
    }
  }
  sortGroups(state, env);
  const auto bound = state.usedWorkingGroupWindows.find(action.identity);
  if (bound == state.usedWorkingGroupWindows.end()) return none();
  const WorkingGroupWindowMirror record = bound->second;
  state.usedWorkingGroupWindows.erase(bound);
  return respond(env.workingGroupClient.remove(record));
}

WorkingGroupEffect reduceCase(State& state, const WindowCreated& action, Env& env) {
  const Uuid identity = action.window->identity();
  // A window sits in one numbered group at most. Windows are announced again
  // (an application's windows after its launch, an unbound window after each
  // retitling), and an unbound record of another group may match them as well
  // as their own: a window already bound, or already filed in a group, keeps
  // its place and its record.
  if (isBound(state, identity) || isFiled(state, identity)) return none();
  // Announcements can come late (an application's windows 1.0 s after its
  // launch): a window closed meanwhile is not filed.
  if (!action.window->isValid()) return none();
  const auto record = env.workingGroupClient.match(action.window, unboundRecords(state));
  // Records of no numbered group are never filed.
  if (!record || record->groupIndex < 0 || record->groupIndex >= State::maxGroupCount - 1) {
    return none();
  }
  ensureGroupCount(state, static_cast<std::size_t>(record->groupIndex) + 1);
  if (record->groupIndex >= state.userMaxGroupNum) return none();
  file(state, identity, *record);
  sortGroups(state, env);
  return none();
}

WorkingGroupEffect reduceCase(State& state, const WindowTitleChanged& action, Env& env) {
  const auto bound = state.usedWorkingGroupWindows.find(action.window->identity());
  if (bound == state.usedWorkingGroupWindows.end()) {
    // A window titled late is matched again with its new title.
    return WorkingGroupEffect::send(WindowCreated{action.window}).receiveOnMainQueue();
  }
  WorkingGroupWindowMirror retitled = bound->second;
  retitled.title = action.window->title();
  retitled.groupIndex = groupForRetitle(state, action.window, bound->second, env);
  return respond(env.workingGroupClient.update(std::move(retitled)));
}

WorkingGroupEffect reduceCase(State& state, const WindowDestory& action, Env& env) {
  for (auto& group : state.groups) removeFrom(group, action.identity);
  // The record stays: the next window of the same application and title takes its place.
  state.usedWorkingGroupWindows.erase(action.identity);
  sortGroups(state, env);
  return none();
}

WorkingGroupEffect reduceCase(State&, const AddWorkingGroupWindow& action, Env& env) {
  return respond(env.workingGroupClient.add(action.window, action.groupIndex));
}

WorkingGroupEffect reduceCase(State&, const RemoveWorkingGroupWindow& action, Env& env) {
  return respond(env.workingGroupClient.remove(action.mirror));
}

WorkingGroupEffect reduceCase(State&, const UpdateWorkingGroupWindow& action, Env& env) {
  return respond(env.workingGroupClient.update(action.mirror));
}

WorkingGroupEffect reduceCase(State& state, const WorkingGroupWindowsResponse& action, Env& env) {
  state.workingGroupWindows = action.windows;
  rebind(state);
  sortGroups(state, env);
  return none();
}

WorkingGroupEffect reduceCase(State& state, const UpdateUserMaxGroupNum& action, Env& env) {
  const int count = action.count;
  if (count < 1 || count >= State::maxGroupCount) return none();
  const int old = state.userMaxGroupNum;
  if (count < old) dropGroups(state, count, old);
  if (count > old) restoreGroups(state, old, count, env);
  sortGroups(state, env);
  state.userMaxGroupNum = count;
  return WorkingGroupEffect::fireAndForget(
      [write = env.setUserGroupMaxCount, count] { write(count); });
}

WorkingGroupEffect reduceCase(State& state, const AllWorkingGroupWindows&, Env& env) {
  ensureGroupCount(state, State::maxGroupCount);
  return respond(env.workingGroupClient.all());
}

WorkingGroupEffect reduceCase(State& state, const ResortWorkingGroupWindows&, Env& env) {
  if (env.isShow()) sortGroups(state, env);
  return none();
}

}  // namespace tilora
