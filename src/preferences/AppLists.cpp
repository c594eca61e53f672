/*
 * Builds the Main window and Excluded panes' lists from the preference state, and works out which
 * actions adding an application sends. Two predicates scan the ruled apps for a matching bundle ID
 * that has the flag set. The row builder and both addition helpers go through those predicates, so
 * a row's flags and what adding sends agree on what counts as main-only or excluded.
 */
#include "preferences/AppLists.h"

#include <algorithm>

#include "store/Lowercase.h"

namespace tilora {

bool isMainOnly(const std::vector<RuledAppMirror>& ruledApps, std::string_view bundleID) {
  return std::ranges::any_of(ruledApps, [&](const RuledAppMirror& app) {
    return app.mainOnly && app.bundleID == bundleID;
  });
}

bool isExcluded(const std::vector<RuledAppMirror>& ruledApps, std::string_view bundleID) {
  return std::ranges::any_of(ruledApps, [&](const RuledAppMirror& app) {
    return app.deactivated && app.bundleID == bundleID;
  });
}

std::vector<MainWindowRow> mainWindowRows(const PreferenceState& state,
                                          std::string_view searchText) {
  // The query is lower-cased once and each name in the loop as well, so matching ignores case. An
  // empty query skips the check and keeps every application.
  const std::string query = lowercased(searchText);
  std::vector<MainWindowRow> mainOnly;
  std::vector<std::pair<std::string, MainWindowRow>> others;
  for (const AppInfo& app : state.apps) {
    std::string name = lowercased(app.name);
    if (!query.empty() && name.find(query) == std::string::npos) continue;
    MainWindowRow row{.app = app,
                      .mainOnly = isMainOnly(state.ruledApps, app.bundleID),
                      .excluded = isExcluded(state.ruledApps, app.bundleID)};
    // Main-only rows keep the store's order; the others carry their lower-cased name as the sort
    // key.
    if (row.mainOnly) {
      mainOnly.push_back(std::move(row));
    } else {
      others.emplace_back(std::move(name), std::move(row));
    }
  }
  // A stable sort keeps equal keys in store order: "Mail" and "mail" both sort as "mail" and stay
  // as the store gave them.
  std::ranges::stable_sort(others, {}, &std::pair<std::string, MainWindowRow>::first);
  // The sorted rows go after the main-only ones, and the main-only vector becomes the result.
  for (auto& [name, row] : others) mainOnly.push_back(std::move(row));
  return mainOnly;
}

std::vector<AppInfo> excludedApps(const std::vector<RuledAppMirror>& ruledApps,
                                  const LookUpApp& lookUpApp) {
  std::vector<AppInfo> apps;
  for (const RuledAppMirror& ruled : ruledApps) {
    if (!ruled.deactivated) continue;
    // An excluded app that the lookup cannot find is left out without notice.
    if (auto app = lookUpApp(ruled.bundleID)) apps.push_back(std::move(*app));
  }
  return apps;
}

std::vector<PreferenceAction> mainWindowAdditions(const PreferenceState& state,
                                                  const std::string& bundleID) {
  std::vector<PreferenceAction> actions;
  // The listing check compares bundle IDs exactly. When both actions apply, AddExtraApp is placed
  // before ToggleMainOnly.
  if (std::ranges::find(state.apps, bundleID, &AppInfo::bundleID) == state.apps.end()) {
    actions.emplace_back(PreferenceActions::AddExtraApp{bundleID});
  }
  if (!isMainOnly(state.ruledApps, bundleID)) {
    actions.emplace_back(PreferenceActions::ToggleMainOnly{bundleID});
  }
  return actions;
}

std::optional<PreferenceAction> exclusionAddition(const std::vector<RuledAppMirror>& ruledApps,
                                                  const std::string& bundleID) {
  if (isExcluded(ruledApps, bundleID)) return std::nullopt;
  return PreferenceActions::ToggleExcluded{bundleID};
}

}  // namespace tilora
