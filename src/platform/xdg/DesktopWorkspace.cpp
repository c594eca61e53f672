/*
 * Answers the Workspace questions about installed applications from desktop entries.
 * applicationFolders gives the user's folder first, then the system ones. listFolder reports what
 * a folder holds, and folderStamp gives a value that changes when the folder does. readEntry,
 * locationOfApplication and iconForPath each read one entry through DesktopEntry, which parses it
 * and applies GIO's filtering. The class keeps no state, so every call reads the environment and
 * the disk afresh.
 */
#include "platform/xdg/DesktopWorkspace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "platform/xdg/DesktopEntry.h"
#include "platform/xdg/XdgPaths.h"

namespace tilora {

namespace fs = std::filesystem;

namespace {

// $XDG_DATA_DIRS, absolute entries only, or its default when unset or empty.
std::vector<fs::path> dataDirs() {
  const char* value = std::getenv("XDG_DATA_DIRS");
  // A set but empty variable counts as unset.
  std::string_view dirs = value && *value ? value : "/usr/local/share:/usr/share";
  std::vector<fs::path> paths;
  // Splits on ':'. An empty piece, as between "::", is not absolute and is dropped, so
  // "/opt/share:rel::/usr/share" gives /opt/share and /usr/share.
  while (!dirs.empty()) {
    const auto end = dirs.find(':');
    fs::path dir(dirs.substr(0, end));
    if (dir.is_absolute()) paths.push_back(dir);
    // With no ':' left, the piece taken was the whole rest, so all of it is consumed and the loop
    // ends.
    dirs.remove_prefix(end == std::string_view::npos ? dirs.size() : end + 1);
  }
  return paths;
}

// An order-dependent combining step: the same names and times mixed in another order give another
// stamp.
void mix(std::uint64_t& stamp, std::uint64_t value) {
  stamp ^= value + 0x9e3779b97f4a7c15ULL + (stamp << 6) + (stamp >> 2);
}

std::uint64_t timeStamp(fs::file_time_type time) {
  return static_cast<std::uint64_t>(time.time_since_epoch().count());
}

}  // namespace

std::vector<std::string> DesktopWorkspace::applicationFolders() const {
  std::vector<std::string> folders{(XdgPaths::dataHome() / "applications").string()};
  for (const auto& dir : dataDirs()) folders.push_back((dir / "applications").string());
  return folders;
}

std::optional<std::vector<std::string>> DesktopWorkspace::listFolder(
    const std::string& folder) const {
  std::vector<std::string> paths;
  std::error_code error;
  // A missing folder is an empty list, not a failure; any other error while reading it gives
  // nothing.
  if (fs::status(folder, error).type() == fs::file_type::not_found) return paths;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    paths.push_back(it->path().string());
  }
  if (error) return std::nullopt;
  // Directory order is unspecified. Sorting full paths of one folder orders them by file name.
  // Subfolders and files without the .desktop suffix are listed too.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<std::uint64_t> DesktopWorkspace::folderStamp(const std::string& folder) const {
  std::error_code error;
  // Adding, removing or renaming an entry changes the folder's time; the entries' own times catch
  // files edited in place.
  const auto folderTime = fs::last_write_time(folder, error);
  if (error) return std::nullopt;
  std::uint64_t stamp = timeStamp(folderTime);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    mix(stamp, std::hash<std::string>{}(it->path().filename().string()));
    // An entry whose time cannot be read does not fail the stamp; whatever the call returns on
    // error is mixed in.
    std::error_code unreadable;
    mix(stamp, timeStamp(it->last_write_time(unreadable)));
  }
  return stamp;
}

std::optional<ApplicationEntry> DesktopWorkspace::readEntry(const std::string& path) const {
  const auto entry = DesktopEntry::fromFile(path);
  // Files GIO rejects and entries marked Hidden=true both read as nothing.
  if (!entry || entry->isHidden()) return std::nullopt;
  return ApplicationEntry{entry->id(), entry->displayName(), entry->isListed()};
}

std::optional<std::string> DesktopWorkspace::locationOfApplication(
    const std::string& bundleId) const {
  const auto entry = DesktopEntry::fromId(bundleId);
  if (!entry) return std::nullopt;
  return entry->filename();
}

std::optional<std::string> DesktopWorkspace::iconForPath(const std::string& path, int) const {
  const auto entry = DesktopEntry::fromFile(path);
  if (!entry) return std::nullopt;
  return entry->icon();
}

}  // namespace tilora
