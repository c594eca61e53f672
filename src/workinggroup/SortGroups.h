#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"
#include "workinggroup/WorkingGroupEnvironment.h"
#include "workinggroup/WorkingGroupState.h"

namespace tilora {

using WorkingGroups = std::vector<std::vector<Uuid>>;

// What the order of the groups depends on outside the store.
struct GroupSortContext {
  // The observation layer's known windows, in its order.
  std::vector<WindowRef> knownWindows;
  // Window identities, most recently activated first.
  std::vector<Uuid> recentWindowIds;
  std::optional<std::string> ownBundleId;
};

// Rebuilds the trailing (last) group and orders every group, most recently
// activated windows first. The trailing group holds, with an application: that
// application's known windows, or a copy of group `index` when one is given;
// without: every known window of another program than this one that is in no
// other group. Empty groups stay empty.
WorkingGroups sortGroups(WorkingGroups groups, const std::optional<std::string>& application,
                         std::optional<int> index, const GroupSortContext& context);

// Sorts the state's groups for the panel's current mode.
void sortGroups(WorkingGroupState& state, const WorkingGroupEnvironment& env);

// The bundle identifier of the window's application; none when it has none.
std::optional<std::string> bundleIdOf(const TrackedWindow& window);

bool groupContains(const std::vector<Uuid>& group, const Uuid& identity);

}  // namespace tilora
