#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arch/Scheduler.h"
#include "layout/Desktop.h"
#include "platform/Uuid.h"
#include "platform/WindowObservation.h"
#include "store/WorkingGroupClient.h"

namespace tilora {

// What the working group store's reducer reaches outside its state. The owner
// of the store makes it once; every reference outlives the store.
struct WorkingGroupEnvironment {
  Scheduler& mainQueue;
  WorkingGroupClient workingGroupClient;
  // The observation layer's known windows, and raising a window.
  Desktop& desktop;
  // Window identities, most recently activated first.
  std::function<std::vector<Uuid>()> recentWindowIds;
  // The program's own bundle identifier: its windows never join the trailing group.
  std::optional<std::string> ownBundleId;
  // The panel is on screen.
  std::function<bool()> isShow;
  // Hovering may move the selection (the mouse has moved since the panel opened).
  std::function<bool()> allowMouseActive;
  std::function<void()> hidePanel;
  // Width of the main screen's full frame; none when there is no main screen.
  std::function<std::optional<double>()> mainScreenWidth;
  // The layout store's front-most window; null when there is none.
  std::function<WindowRef()> frontmostWindow;
  // Stores the number of groups in use ("userGroupMaxCount").
  std::function<void(std::int64_t)> setUserGroupMaxCount;
};

}  // namespace tilora
