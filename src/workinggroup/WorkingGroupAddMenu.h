#pragma once

#include <string>
#include <vector>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"
#include "store/AppInfo.h"

namespace tilora {

// The add menu of a numbered row: one submenu per running application,
// listing its windows; choosing one adds it to the row's group.
struct WorkingGroupAddMenu {
  struct Window {
    WindowRef window;
    std::string title;
    // False for a window already in the row's group.
    bool enabled = true;
  };
  struct App {
    AppInfo app;
    std::vector<Window> windows;
  };

  std::vector<App> apps;

  // The menu of a group with these members: the running applications in the
  // order given, each with its known windows in the observation layer's order.
  static WorkingGroupAddMenu of(const std::vector<Uuid>& members,
                                const std::vector<AppInfo>& runningApps,
                                const std::vector<WindowRef>& knownWindows);
};

}  // namespace tilora
