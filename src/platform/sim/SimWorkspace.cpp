/*
 * Keeps installed files in a path-sorted map and answers folder listings, stamps, entry reads,
 * application locations and icons from it, while running applications come from the desktop. Every
 * mutation except addIcon increments changes_, the single stamp reported for every existing
 * folder.
 */
#include "platform/sim/SimWorkspace.h"

#include <algorithm>
#include <utility>

#include "platform/sim/SimDesktop.h"

namespace tilora {

namespace {

// The child of `folder` on the way to `path`, if `path` lies inside `folder`.
std::optional<std::string> childOnTheWay(const std::string& folder, const std::string& path) {
  // The trailing slash stops "/a/bc" from counting as inside "/a/b".
  const std::string prefix = folder + "/";
  if (!path.starts_with(prefix)) return std::nullopt;
  const auto end = path.find('/', prefix.size());
  // With no further slash, npos makes substr keep the whole path: for folder "/a",
  // "/a/b/c.desktop" gives "/a/b" and "/a/x.desktop" gives itself.
  return path.substr(0, end);
}

}  // namespace

std::optional<std::vector<std::string>> SimWorkspace::listFolder(const std::string& folder) const {
  // A scripted failure is checked before existence, so it holds even for a folder that does not
  // exist.
  if (unlistable_.contains(folder)) return std::nullopt;
  std::vector<std::string> children;
  if (!folderExists(folder)) return children;
  for (const auto& [path, entry] : files_) {
    auto child = childOnTheWay(folder, path);
    // files_ is sorted, so paths under one child folder are adjacent and comparing with the last
    // child drops duplicates.
    if (child && (children.empty() || children.back() != *child)) children.push_back(*child);
  }
  return children;
}

std::optional<std::uint64_t> SimWorkspace::folderStamp(const std::string& folder) const {
  if (!folderExists(folder)) return std::nullopt;
  // One counter serves every folder, so any change gives every folder a new stamp.
  return changes_;
}

std::optional<ApplicationEntry> SimWorkspace::readEntry(const std::string& path) const {
  auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> SimWorkspace::locationOfApplication(const std::string& bundleId) const {
  // An explicit location wins even over an entry that names the identifier.
  if (auto found = locations_.find(bundleId); found != locations_.end()) return found->second;
  for (const auto& [path, entry] : files_) {
    if (entry && entry->bundleId == bundleId) return path;
  }
  return std::nullopt;
}

std::vector<RunningApplication> SimWorkspace::runningApplications() const {
  std::vector<RunningApplication> running;
  for (const auto& application : desktop_.runningApplications()) {
    running.push_back({application->bundleIdentifier(), application->isRegular()});
  }
  return running;
}

std::optional<std::string> SimWorkspace::iconForPath(const std::string& path, int side) const {
  auto found = icons_.find(path);
  if (found == icons_.end()) return std::nullopt;
  const auto& sizes = found->second;
  auto fitting = sizes.lower_bound(side);
  // lower_bound finds the smallest stored side not below the request. With sides 32 and 64, side
  // 48 gives the 64 icon, and 128 falls back to the 64 icon too. A stored path always has at least
  // one size, because addIcon creates the entry only while inserting one.
  return fitting != sizes.end() ? fitting->second : sizes.rbegin()->second;
}

void SimWorkspace::addApplication(const std::string& path, ApplicationEntry entry) {
  files_.insert_or_assign(path, std::move(entry));
  ++changes_;
}

void SimWorkspace::addFile(const std::string& path) {
  files_.insert_or_assign(path, std::nullopt);
  ++changes_;
}

void SimWorkspace::setLocation(const std::string& bundleId, const std::string& path) {
  locations_.insert_or_assign(bundleId, path);
  ++changes_;
}

void SimWorkspace::addIcon(const std::string& path, int side, std::string icon) {
  // Icons leave the stamp unchanged.
  icons_[path].insert_or_assign(side, std::move(icon));
}

bool SimWorkspace::folderExists(const std::string& folder) const {
  if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return true;
  return std::any_of(files_.begin(), files_.end(), [&](const auto& file) {
    return childOnTheWay(folder, file.first).has_value();
  });
}

}  // namespace tilora
