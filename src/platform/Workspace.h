#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tilora {

// What an application's entry says of it.
struct ApplicationEntry {
  // The identifier the workspace locates the application by. On Linux it is the
  // desktop-file id as GIO reports it, ".desktop" suffix included
  // ("org.gnome.TextEditor.desktop").
  std::optional<std::string> bundleId;
  // The display name; absent when the entry names none.
  std::optional<std::string> name;
  // Whether the entry wants to appear in application lists; false for one kept
  // out of menus (NoDisplay=true), which is still found by its identifier.
  bool listed = true;

  bool operator==(const ApplicationEntry&) const = default;
};

// Installed applications: where they are, what their entries say, their icons.
class Workspace {
 public:
  virtual ~Workspace() = default;

  // The folders applications are installed in, in the order they are searched.
  virtual std::vector<std::string> applicationFolders() const = 0;
  // The extension, dot included, of the application entries in those folders.
  virtual std::string applicationExtension() const = 0;
  // The top level of `folder` (full paths), hidden entries included. A folder
  // that does not exist lists as empty (the user's own applications folder
  // often does not); absent when the folder exists but cannot be listed.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& folder) const = 0;
  // A value that changes whenever an entry of the folder's top level is added,
  // removed, renamed or rewritten, and stays the same while none is; absent
  // when the folder does not exist. Cheap next to reading the entries: it
  // tells whether what was read from the folder still holds.
  virtual std::optional<std::uint64_t> folderStamp(const std::string& folder) const = 0;
  // The entry of the application at `path`; absent when it cannot be read, is
  // not an application or is marked as removed.
  virtual std::optional<ApplicationEntry> readEntry(const std::string& path) const = 0;
  // Where the application with this identifier is installed, if anywhere.
  virtual std::optional<std::string> locationOfApplication(const std::string& bundleId) const = 0;
  // An icon name or file for the application at `path`, best for `side` points.
  virtual std::optional<std::string> iconForPath(const std::string& path, int side) const = 0;
  virtual std::string genericApplicationIcon() const = 0;
};

}  // namespace tilora
