#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tilora {

// What an application's entry says of it.
struct ApplicationEntry {
  std::optional<std::string> bundleId;
  // The display name; absent when the entry names none.
  std::optional<std::string> name;

  bool operator==(const ApplicationEntry&) const = default;
};

struct RunningApplication {
  std::optional<std::string> bundleId;
  // An ordinary application with windows in the task bar (not an agent or
  // background process).
  bool regular = false;

  bool operator==(const RunningApplication&) const = default;
};

// Installed and running applications.
class Workspace {
 public:
  virtual ~Workspace() = default;

  // The folders applications are installed in, in the order they are searched.
  virtual std::vector<std::string> applicationFolders() const = 0;
  // The top level of `folder` (full paths), hidden entries included; absent
  // when the folder cannot be listed.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& folder) const = 0;
  // The entry of the application at `path`; absent when it cannot be read or
  // is not an application.
  virtual std::optional<ApplicationEntry> readEntry(const std::string& path) const = 0;
  // Where the application with this identifier is installed, if anywhere.
  virtual std::optional<std::string> locationOfApplication(const std::string& bundleId) const = 0;
  virtual std::vector<RunningApplication> runningApplications() const = 0;
  // An icon name or file for the application at `path`, best for `side` points.
  virtual std::optional<std::string> iconForPath(const std::string& path, int side) const = 0;
  virtual std::string genericApplicationIcon() const = 0;
};

}  // namespace tilora
