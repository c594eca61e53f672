#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/RunningApplications.h"
#include "platform/Workspace.h"
#include "store/AppInfo.h"

namespace tilora {

// The catalogue of installed applications and the two lookups every row of an
// application list needs: an application's name and its icon. Everything is
// read from the workspace at each call; nothing is cached. A copy refers to
// the same workspace and running applications, which must outlive it.
class AppCatalogue {
 public:
  AppCatalogue(const Workspace& workspace, const RunningApplications& running)
      : workspace_(workspace), running_(running) {}

  // The application the workspace locates under this identifier, named by
  // that copy's entry (an empty name when the entry gives none or cannot be
  // read); absent when the workspace knows no such application.
  std::optional<AppInfo> lookUpApp(const std::string& bundleID) const;
  // The application whose entry is the file at `path`, looked up by the
  // entry's identifier; absent when the entry cannot be read, has no
  // identifier or the lookup fails.
  std::optional<AppInfo> appInfoAtPath(const std::string& path) const;
  // The regular running applications that have an identifier and can be
  // looked up, sorted by name.
  std::vector<AppInfo> runningApps() const;
  // Every listed application entry at the top level of the application
  // folders, in folder order (duplicates between folders both stay), then
  // the running applications not yet among them, sorted by name. Empty when
  // the first folder cannot be listed; a later folder that cannot be listed is
  // skipped. A folder that does not exist lists as empty.
  std::vector<AppInfo> installedApps() const;
  // The icon name or file of the application with this identifier, best for
  // a square of `side` points; the generic application icon when the
  // application cannot be located or its entry names no icon.
  std::string appIcon(const std::string& bundleID, int side) const;

 private:
  std::optional<AppInfo> appInfoOfEntry(const ApplicationEntry& entry) const;
  // The listed applications of the folder's top level; absent when the folder
  // cannot be listed.
  std::optional<std::vector<AppInfo>> folderApps(const std::string& folder) const;
  void appendRunningApps(std::vector<AppInfo>& apps) const;

  const Workspace& workspace_;
  const RunningApplications& running_;
};

}  // namespace tilora
