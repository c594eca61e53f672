#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preferences/PreferenceAction.h"
#include "preferences/PreferenceState.h"
#include "store/AppInfo.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// Whether some ruled app of this application has "Main Window Only" on.
bool isMainOnly(const std::vector<RuledAppMirror>& ruledApps, std::string_view bundleID);
// Whether some ruled app of this application is excluded.
bool isExcluded(const std::vector<RuledAppMirror>& ruledApps, std::string_view bundleID);

// One row of the Main window pane.
struct MainWindowRow {
  AppInfo app;
  bool mainOnly = false;
  bool excluded = false;

  bool operator==(const MainWindowRow&) const = default;
};

// The Main window pane's list: the store's applications whose name contains
// `searchText` (both lower-cased; every one when it is empty), the main-only
// ones first in the store's order, then the others by lower-cased name.
std::vector<MainWindowRow> mainWindowRows(const PreferenceState& state,
                                          std::string_view searchText);

using LookUpApp = std::function<std::optional<AppInfo>(const std::string& bundleID)>;

// The Excluded pane's list: the excluded ruled apps in store order, those the
// catalogue cannot look up left out.
std::vector<AppInfo> excludedApps(const std::vector<RuledAppMirror>& ruledApps,
                                  const LookUpApp& lookUpApp);

// What adding the application to the Main window list sends: the application
// made an extra app unless the list has it, then "Main Window Only" turned on
// unless it is on. Adding never turns it off: nothing for an application that
// is listed and main-only already.
std::vector<PreferenceAction> mainWindowAdditions(const PreferenceState& state,
                                                  const std::string& bundleID);

// What adding the application to the Excluded list sends: the exclusion turned
// on, or nothing when the application is excluded already.
std::optional<PreferenceAction> exclusionAddition(const std::vector<RuledAppMirror>& ruledApps,
                                                  const std::string& bundleID);

}  // namespace tilora
