#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/RunningApplications.h"
#include "platform/Workspace.h"

namespace tilora {

class SimDesktop;

// Installed applications as files in memory, and the simulated desktop's
// running applications. Paths are absolute, with '/' between components;
// application entries end in ".desktop". The configured folders and every
// folder holding a file exist; any other folder does not.
class SimWorkspace : public Workspace, public RunningApplications {
 public:
  explicit SimWorkspace(const SimDesktop& desktop) : desktop_(desktop) {}

  std::vector<std::string> applicationFolders() const override { return folders_; }
  std::string applicationExtension() const override { return ".desktop"; }
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) const override;
  // Every change made to the workspace through this class changes the stamp
  // of every folder.
  std::optional<std::uint64_t> folderStamp(const std::string& folder) const override;
  std::optional<ApplicationEntry> readEntry(const std::string& path) const override;
  // The explicitly set location, else the first entry (by path) with this identifier.
  std::optional<std::string> locationOfApplication(const std::string& bundleId) const override;
  std::vector<RunningApplication> runningApplications() const override;
  // The smallest icon of at least `side` points, else the largest one.
  std::optional<std::string> iconForPath(const std::string& path, int side) const override;
  std::string genericApplicationIcon() const override { return "application-x-executable"; }

  void setApplicationFolders(std::vector<std::string> folders) {
    folders_ = std::move(folders);
    ++changes_;
  }
  // An application installed at `path`; its folders exist from then on.
  void addApplication(const std::string& path, ApplicationEntry entry);
  // A file at `path` that is not an application or cannot be read.
  void addFile(const std::string& path);
  // Listing this folder fails from now on.
  void failListing(const std::string& folder) {
    unlistable_.insert(folder);
    ++changes_;
  }
  // Overrides where the application with this identifier is found.
  void setLocation(const std::string& bundleId, const std::string& path);
  void addIcon(const std::string& path, int side, std::string icon);

 private:
  bool folderExists(const std::string& folder) const;

  const SimDesktop& desktop_;
  std::vector<std::string> folders_ = {"/home/user/.local/share/applications",
                                       "/usr/share/applications"};
  // Every file; absent entries are files that are not readable applications.
  std::map<std::string, std::optional<ApplicationEntry>> files_;
  std::set<std::string> unlistable_;
  std::map<std::string, std::string> locations_;
  std::map<std::string, std::map<int, std::string>> icons_;
  std::uint64_t changes_ = 0;
};

}  // namespace tilora
