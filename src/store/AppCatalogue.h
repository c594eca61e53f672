#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/RunningApplications.h"
#include "platform/Workspace.h"
#include "store/AppInfo.h"

namespace tilora {

// The catalogue of installed applications and the two lookups every row of an
// application list needs: an application's name and its icon. The lookups read
// the workspace at each call. What the catalogue read from the application
// folders is kept, and read again only once a folder's stamp changed; copies
// of a catalogue share what it kept. A copy refers to the same workspace and
// running applications, which must outlive it. Main thread only.
class AppCatalogue {
 public:
  AppCatalogue(const Workspace& workspace, const RunningApplications& running)
      : workspace_(workspace), running_(running), kept_(std::make_shared<KeptFolders>()) {}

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
  // The application entries at the top level of the application folders,
  // each identifier once: its first copy in folder order decides, so a copy
  // that is not listed hides the later ones, as desktop entries work. Then
  // the running applications not yet among them; all sorted by name. Empty
  // when the first folder cannot be listed; a later folder that cannot be
  // listed is skipped. A folder that does not exist lists as empty.
  std::vector<AppInfo> installedApps() const;
  // The folders applications are installed in, in the order they are searched.
  std::vector<std::string> applicationFolders() const { return workspace_.applicationFolders(); }
  // The icon name or file of the application with this identifier, best for
  // a square of `side` points; the generic application icon when the
  // application cannot be located or its entry names no icon.
  std::string appIcon(const std::string& bundleID, int side) const;

 private:
  using Stamps = std::vector<std::pair<std::string, std::optional<std::uint64_t>>>;
  // The applications read from the folders, and the folders' stamps then.
  // No applications: the first folder could not be listed.
  struct KeptFolders {
    std::optional<Stamps> stamps;
    std::optional<std::vector<AppInfo>> apps;
  };

  std::optional<AppInfo> appInfoOfEntry(const ApplicationEntry& entry) const;
  Stamps folderStamps() const;
  // The folders' applications, read again only when a stamp changed.
  const std::optional<std::vector<AppInfo>>& keptFolderApps() const;
  std::optional<std::vector<AppInfo>> readFolders(const Stamps& folders) const;
  // The listed applications of the folder's top level whose identifiers are
  // not in `seen`, which takes every identifier met; absent when the folder
  // cannot be listed.
  std::optional<std::vector<AppInfo>> folderApps(const std::string& folder,
                                                 std::set<std::string>& seen) const;
  void appendRunningApps(std::vector<AppInfo>& apps) const;

  const Workspace& workspace_;
  const RunningApplications& running_;
  std::shared_ptr<KeptFolders> kept_;
};

}  // namespace tilora
