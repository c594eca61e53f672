#include "platform/xdg/DesktopWorkspace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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
  std::string_view dirs = value && *value ? value : "/usr/local/share:/usr/share";
  std::vector<fs::path> paths;
  while (!dirs.empty()) {
    const auto end = dirs.find(':');
    fs::path dir(dirs.substr(0, end));
    if (dir.is_absolute()) paths.push_back(dir);
    dirs.remove_prefix(end == std::string_view::npos ? dirs.size() : end + 1);
  }
  return paths;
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
  if (fs::status(folder, error).type() == fs::file_type::not_found) return paths;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    paths.push_back(it->path().string());
  }
  if (error) return std::nullopt;
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<ApplicationEntry> DesktopWorkspace::readEntry(const std::string& path) const {
  const auto entry = DesktopEntry::fromFile(path);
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
