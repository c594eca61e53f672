#include "workinggroup/SortGroups.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace tilora {

namespace {

std::vector<Uuid> windowsOfApplication(const std::string& application,
                                       const std::vector<WindowRef>& knownWindows) {
  std::vector<Uuid> identities;
  for (const auto& window : knownWindows) {
    if (bundleIdOf(*window) == application) identities.push_back(window->identity());
  }
  return identities;
}

// Known windows of other programs that no group holds yet. Expects the
// trailing group to be emptied already.
std::vector<Uuid> ungroupedWindows(const WorkingGroups& groups, const GroupSortContext& context) {
  std::unordered_set<Uuid> grouped;
  for (const auto& group : groups) grouped.insert(group.begin(), group.end());
  std::vector<Uuid> identities;
  for (const auto& window : context.knownWindows) {
    if (bundleIdOf(*window) == context.ownBundleId) continue;
    const Uuid identity = window->identity();
    if (!grouped.contains(identity)) identities.push_back(identity);
  }
  return identities;
}

std::vector<Uuid> trailingGroup(WorkingGroups& groups,
                                const std::optional<std::string>& application,
                                std::optional<int> index, const GroupSortContext& context) {
  if (application && !index) return windowsOfApplication(*application, context.knownWindows);
  if (application) {
    const bool valid = *index >= 0 && *index < static_cast<int>(groups.size());
    return valid ? groups[*index] : std::vector<Uuid>{};
  }
  groups.back().clear();
  return ungroupedWindows(groups, context);
}

// The group's windows in `recentWindowIds` order first, then the others as they were.
void orderByRecency(std::vector<Uuid>& group, const std::vector<Uuid>& recentWindowIds) {
  std::vector<Uuid> ordered;
  ordered.reserve(group.size());
  for (const auto& identity : recentWindowIds) {
    if (groupContains(group, identity) && !groupContains(ordered, identity)) {
      ordered.push_back(identity);
    }
  }
  for (const auto& identity : group) {
    if (!groupContains(ordered, identity)) ordered.push_back(identity);
  }
  group = std::move(ordered);
}

}  // namespace

std::optional<std::string> bundleIdOf(const TrackedWindow& window) {
  const auto application = window.application();
  if (!application) return std::nullopt;
  return application->bundleIdentifier();
}

bool groupContains(const std::vector<Uuid>& group, const Uuid& identity) {
  return std::find(group.begin(), group.end(), identity) != group.end();
}

WorkingGroups sortGroups(WorkingGroups groups, const std::optional<std::string>& application,
                         std::optional<int> index, const GroupSortContext& context) {
  if (groups.empty()) return groups;
  groups.back() = trailingGroup(groups, application, index, context);
  for (auto& group : groups) orderByRecency(group, context.recentWindowIds);
  return groups;
}

void sortGroups(WorkingGroupState& state, const WorkingGroupEnvironment& env) {
  GroupSortContext context{
      .knownWindows = env.desktop.observation ? env.desktop.observation->knownWindows()
                                              : std::vector<WindowRef>{},
      .recentWindowIds = env.recentWindowIds(),
      .ownBundleId = env.ownBundleId,
  };
  const auto application = state.singleGroup ? state.frontmostAppID : std::nullopt;
  state.groups = sortGroups(std::move(state.groups), application, state.singleGroupIndex, context);
}

}  // namespace tilora
