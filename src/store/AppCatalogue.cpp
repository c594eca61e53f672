/*
 * Builds application lists from the workspace and the running applications. Every list goes
 * through lookUpApp, which locates an application by identifier and names it from that copy's
 * entry. installedApps takes the folder applications from the shared kept_ record, which
 * keptFolderApps reads again only when folderStamps differs from the stamps kept. It then adds the
 * running applications not yet present and sorts everything by lower-cased name. readFolders walks
 * the folders in order with one `seen` set, so the first copy of an identifier decides for all
 * later folders.
 */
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
  // Each lower-cased name is computed once here rather than in every comparison; the apps are
  // moved out, and `apps` is refilled from the sorted pairs below.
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
  // An unreadable entry, or one without a name, still yields the application, with an empty name.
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
    // Non-regular applications and those without an identifier are skipped before any lookup.
    if (!running.regular || !running.bundleId) continue;
    if (auto app = lookUpApp(*running.bundleId)) apps.push_back(std::move(*app));
  }
  sortByName(apps);
  return apps;
}

std::vector<AppInfo> AppCatalogue::installedApps() const {
  const auto& kept = keptFolderApps();
  if (!kept) return {};
  std::vector<AppInfo> apps = *kept;
  appendRunningApps(apps);
  sortByName(apps);
  return apps;
}

std::string AppCatalogue::appIcon(const std::string& bundleID, int side) const {
  const auto location = workspace_.locationOfApplication(bundleID);
  std::optional<std::string> icon;
  if (location) icon = workspace_.iconForPath(*location, side);
  // The generic icon covers both a missing location and a location whose icon cannot be found.
  return icon ? *icon : workspace_.genericApplicationIcon();
}

std::optional<AppInfo> AppCatalogue::appInfoOfEntry(const ApplicationEntry& entry) const {
  if (!entry.bundleId) return std::nullopt;
  return lookUpApp(*entry.bundleId);
}

AppCatalogue::Stamps AppCatalogue::folderStamps() const {
  Stamps stamps;
  for (auto& folder : workspace_.applicationFolders()) {
    auto stamp = workspace_.folderStamp(folder);
    stamps.emplace_back(std::move(folder), stamp);
  }
  return stamps;
}

const std::optional<std::vector<AppInfo>>& AppCatalogue::keptFolderApps() const {
  auto stamps = folderStamps();
  // On the first call the kept stamps are absent, so the folders are always read. Stamps compare
  // folder by folder and in order, so a changed, added, removed or reordered folder triggers a new
  // read. Because kept_ is shared, copies see that read too.
  if (kept_->stamps != stamps) {
    kept_->apps = readFolders(stamps);
    kept_->stamps = std::move(stamps);
  }
  return kept_->apps;
}

std::optional<std::vector<AppInfo>> AppCatalogue::readFolders(const Stamps& folders) const {
  std::vector<AppInfo> apps;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    auto listed = folderApps(folders[i].first, seen);
    // An absent result is kept and reaches installedApps as an empty list; a failing later folder
    // only loses its own applications.
    if (!listed && i == 0) return std::nullopt;
    if (!listed) continue;
    apps.insert(apps.end(), listed->begin(), listed->end());
  }
  return apps;
}

std::optional<std::vector<AppInfo>> AppCatalogue::folderApps(const std::string& folder,
                                                             std::set<std::string>& seen) const {
  const auto paths = workspace_.listFolder(folder);
  if (!paths) {
    debugLog("application folder cannot be listed: ", folder);
    return std::nullopt;
  }
  const auto extension = workspace_.applicationExtension();
  std::vector<AppInfo> apps;
  for (const auto& path : *paths) {
    // Only files whose extension equals the workspace's application extension count as entries.
    if (std::filesystem::path(path).extension() != extension) continue;
    const auto entry = workspace_.readEntry(path);
    if (!entry || !entry->bundleId) continue;
    // The identifier is claimed before the listed check, so an unlisted first copy still hides
    // later ones: foo unlisted in the first folder and listed in the second is left out entirely.
    const bool firstCopy = seen.insert(*entry->bundleId).second;
    if (!firstCopy || !entry->listed) continue;
    if (auto app = lookUpApp(*entry->bundleId)) apps.push_back(std::move(*app));
  }
  return apps;
}

// Only the running applications not listed yet are looked up.
void AppCatalogue::appendRunningApps(std::vector<AppInfo>& apps) const {
  std::vector<AppInfo> running;
  for (const auto& application : running_.runningApplications()) {
    if (!application.regular || !application.bundleId) continue;
    // Checking `running` too means an application that runs as several processes is looked up only
    // once; both checks are linear scans.
    if (containsApp(apps, *application.bundleId) || containsApp(running, *application.bundleId))
      continue;
    if (auto app = lookUpApp(*application.bundleId)) running.push_back(std::move(*app));
  }
  sortByName(running);
  apps.insert(apps.end(), running.begin(), running.end());
}

}  // namespace tilora
