/*
 * Builds the add menu by scanning every known window once per running application, so the cost
 * grows with applications times windows.
 */
#include "workinggroup/WorkingGroupAddMenu.h"

#include "workinggroup/SortGroups.h"

namespace tilora {

WorkingGroupAddMenu WorkingGroupAddMenu::of(const std::vector<Uuid>& members,
                                            const std::vector<AppInfo>& runningApps,
                                            const std::vector<WindowRef>& knownWindows) {
  WorkingGroupAddMenu menu;
  for (const auto& app : runningApps) {
    App entry{.app = app};
    for (const auto& window : knownWindows) {
      // A window whose application has no bundle id matches no entry. An application with no known
      // windows still gets an empty submenu.
      if (bundleIdOf(*window) != app.bundleID) continue;
      entry.windows.push_back({.window = window,
                               .title = window->title(),
                               .enabled = !groupContains(members, window->identity())});
    }
    menu.apps.push_back(std::move(entry));
  }
  return menu;
}

}  // namespace tilora
