#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace tilora {

// Installed applications as desktop entries, read with GIO. The application
// folders are $XDG_DATA_HOME/applications (~/.local/share when unset), then
// each $XDG_DATA_DIRS/*/applications (/usr/local/share:/usr/share when unset
// or empty; relative entries are ignored). An application's identifier is its
// desktop-file id as GIO reports it, ".desktop" suffix included; an entry in a
// subfolder has the subfolder in its id ("Utilities-console.desktop").
//
// An entry marked Hidden=true counts as removed: it reads as nothing, and the
// lookup by id treats the application as not installed when the first copy
// found is hidden. Entries with NoDisplay=true read as not listed. Names follow
// the environment's locale.
class DesktopWorkspace : public Workspace {
 public:
  std::vector<std::string> applicationFolders() const override;
  std::string applicationExtension() const override { return ".desktop"; }
  // In file-name order.
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) const override;
  // Made of the folder's modification time and the name and modification
  // time of every entry in it.
  std::optional<std::uint64_t> folderStamp(const std::string& folder) const override;
  std::optional<ApplicationEntry> readEntry(const std::string& path) const override;
  std::optional<std::string> locationOfApplication(const std::string& bundleId) const override;
  // The entry's Icon value: a theme name, which scales to any side, or an
  // absolute file, which is what it is.
  std::optional<std::string> iconForPath(const std::string& path, int side) const override;
  std::string genericApplicationIcon() const override { return "application-x-executable"; }
};

}  // namespace tilora
