#include "store/AppCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "arch/DebugLog.h"
#include "store/Lowercase.h"

namespace tilora {

namespace {

// Stable: applications with the same lower-cased name keep their order.
void sortByName(std::vector<AppInfo>& apps) {
  std::vector<std::pair<std::string, AppInfo>> keyed;
  keyed.reserve(apps.size());
  for (auto& app : apps) keyed.emplace_back(lowercased(app.name), std::move(app));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  apps.clear();
  for (auto& [key, app] : keyed) apps.push_back(std::move(app));
}

bool containsApp(const std::vector<AppInfo>& apps, const std::string& bundleID) {
  return std::any_of(apps.begin(), apps.end(),
                     [&](const AppInfo& app) { return app.bundleID == bundleID; });
}

}  // namespace

std::optional<AppInfo> AppCatalogue::lookUpApp(const std::string& bundleID) const {
  const auto location = workspace_.locationOfApplication(bundleID);
  if (!location) return std::nullopt;
  const auto entry = workspace_.readEntry(*location);
  return AppInfo{bundleID, entry ? entry->name.value_or("") : ""};
}

std::optional<AppInfo> AppCatalogue::appInfoAtPath(const std::string& path) const {
  const auto entry = workspace_.readEntry(path);
  if (!entry) return std::nullopt;
  return appInfoOfEntry(*entry);
}

std::vector<AppInfo> AppCatalogue::runningApps() const {
  std::vector<AppInfo> apps;
  for (const auto& running : running_.runningApplications()) {
    if (!running.regular || !running.bundleId) continue;
    if (auto app = lookUpApp(*running.bundleId)) apps.push_back(std::move(*app));
  }
  sortByName(apps);
  return apps;
}

std::vector<AppInfo> AppCatalogue::installedApps() const {
  std::vector<AppInfo> apps;
  const auto folders = workspace_.applicationFolders();
  for (std::size_t i = 0; i < folders.size(); ++i) {
    auto listed = folderApps(folders[i]);
    if (!listed && i == 0) return {};
    if (!listed) continue;
    apps.insert(apps.end(), listed->begin(), listed->end());
  }
  appendRunningApps(apps);
  sortByName(apps);
  return apps;
}

std::string AppCatalogue::appIcon(const std::string& bundleID, int side) const {
  const auto location = workspace_.locationOfApplication(bundleID);
  std::optional<std::string> icon;
  if (location) icon = workspace_.iconForPath(*location, side);
  return icon ? *icon : workspace_.genericApplicationIcon();
}

std::optional<AppInfo> AppCatalogue::appInfoOfEntry(const ApplicationEntry& entry) const {
  if (!entry.bundleId) return std::nullopt;
  return lookUpApp(*entry.bundleId);
}

std::optional<std::vector<AppInfo>> AppCatalogue::folderApps(const std::string& folder) const {
  const auto paths = workspace_.listFolder(folder);
  if (!paths) {
    debugLog("application folder cannot be listed: ", folder);
    return std::nullopt;
  }
  const auto extension = workspace_.applicationExtension();
  std::vector<AppInfo> apps;
  for (const auto& path : *paths) {
    if (std::filesystem::path(path).extension() != extension) continue;
    const auto entry = workspace_.readEntry(path);
    if (!entry || !entry->listed) continue;
    if (auto app = appInfoOfEntry(*entry)) apps.push_back(std::move(*app));
  }
  return apps;
}

void AppCatalogue::appendRunningApps(std::vector<AppInfo>& apps) const {
  for (auto& app : runningApps()) {
    if (!containsApp(apps, app.bundleID)) apps.push_back(std::move(app));
  }
}

}  // namespace tilora
