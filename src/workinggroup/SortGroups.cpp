/*
 * Builds the ordered window lists the panel shows. sortGroups(state, env) collects the known
 * windows, the recency list and the program's own bundle id into a GroupSortContext. The pure
 * sortGroups then replaces the last group through trailingGroup and reorders every group by
 * recencyRanks. The mode decides what the trailing group holds: one application's windows, a copy
 * of another group, or every ungrouped window of other programs. Repeated identities within a
 * group are dropped before ordering.
 */
#include "workinggroup/SortGroups.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tilora {

namespace {

std::vector<Uuid> windowsOfApplication(const std::string& application,
                                       const std::vector<WindowRef>& knownWindows) {
  std::vector<Uuid> identities;
  for (const auto& window : knownWindows) {
    // A window without an application never matches, because its bundleIdOf is none and the
    // comparison is against a real string.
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
    // When ownBundleId is none, this also skips every window without an application, since two
    // empty optionals compare equal.
    if (bundleIdOf(*window) == context.ownBundleId) continue;
    const Uuid identity = window->identity();
    if (!grouped.contains(identity)) identities.push_back(identity);
  }
  return identities;
}

std::vector<Uuid> trailingGroup(WorkingGroups& groups,
                                const std::optional<std::string>& application,
                                std::optional<int> index, const GroupSortContext& context) {
  // An application with no index takes all its known windows, whether or not other groups already
  // hold them.
  if (application && !index) return windowsOfApplication(*application, context.knownWindows);
  if (application) {
    const bool valid = *index >= 0 && *index < static_cast<int>(groups.size());
    // An out-of-range index gives an empty trailing group. An index naming the last group copies
    // that group onto itself, so it keeps its old members.
    return valid ? groups[*index] : std::vector<Uuid>{};
  }
  // The trailing group is cleared first so that its old members count as ungrouped and come back,
  // instead of being excluded by the grouped set.
  groups.back().clear();
  return ungroupedWindows(groups, context);
}

// Where each window stands in `recentWindowIds` (its first place).
std::unordered_map<Uuid, std::size_t> recencyRanks(const std::vector<Uuid>& recentWindowIds) {
  std::unordered_map<Uuid, std::size_t> ranks;
  ranks.reserve(recentWindowIds.size());
  // try_emplace keeps the first position of a repeated identity: for [A, B, A], A gets 0 and B
  // gets 1.
  for (std::size_t i = 0; i < recentWindowIds.size(); ++i) ranks.try_emplace(recentWindowIds[i], i);
  return ranks;
}

// The group's windows in recency order first, then the others as they were;
// each window once.
void orderByRecency(std::vector<Uuid>& group, const std::unordered_map<Uuid, std::size_t>& ranks) {
  std::unordered_set<Uuid> seen;
  // Keeps the first occurrence of each identity and drops later repeats.
  std::erase_if(group, [&](const Uuid& identity) { return !seen.insert(identity).second; });
  auto rank = [&](const Uuid& identity) {
    auto found = ranks.find(identity);
    // Unranked windows get ranks.size(), which places them after every ranked one. For ranks {B:0,
    // C:1}, the group [A, C, B] becomes [B, C, A], and stable_sort keeps the unranked windows in
    // their old order.
    return found == ranks.end() ? ranks.size() : found->second;
  };
  std::stable_sort(group.begin(), group.end(),
                   [&](const Uuid& a, const Uuid& b) { return rank(a) < rank(b); });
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
  // With no groups there is no trailing group to rebuild, and back() would be invalid.
  if (groups.empty()) return groups;
  groups.back() = trailingGroup(groups, application, index, context);
  const auto ranks = recencyRanks(context.recentWindowIds);
  for (auto& group : groups) orderByRecency(group, ranks);
  return groups;
}

void sortGroups(WorkingGroupState& state, const WorkingGroupEnvironment& env) {
  // Without an observation layer the known-window list is empty, so the trailing group comes out
  // empty unless it copies another group.
  GroupSortContext context{
      .knownWindows = env.desktop.observation ? env.desktop.observation->knownWindows()
                                              : std::vector<WindowRef>{},
      .recentWindowIds = env.recentWindowIds(),
      .ownBundleId = env.ownBundleId,
  };
  // singleGroupIndex only matters when singleGroup is set and frontmostAppID is known. Otherwise
  // there is no application, and the trailing group falls back to the ungrouped windows even if an
  // index was given.
  const auto application = state.singleGroup ? state.frontmostAppID : std::nullopt;
  state.groups = sortGroups(std::move(state.groups), application, state.singleGroupIndex, context);
}

}  // namespace tilora
