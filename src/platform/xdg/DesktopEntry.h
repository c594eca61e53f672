#pragma once

#include <gio/gdesktopappinfo.h>

#include <memory>
#include <optional>
#include <string>

namespace tilora {

// One application's desktop entry as GIO reads it. GIO loads only entries of
// Type=Application whose program is installed (Exec and TryExec found on the
// PATH); any other file gives no entry. Names follow the locale of the
// environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
class DesktopEntry {
 public:
  // The entry in this file, wherever it is.
  static std::optional<DesktopEntry> fromFile(const std::string& path);
  // The installed entry with this desktop-file id, from the first XDG data
  // folder that has one. An entry marked Hidden=true counts as removed and
  // hides the copies in later folders. GIO reads the XDG variables once per
  // process and keeps what it found in the folders.
  static std::optional<DesktopEntry> fromId(const std::string& id);

  // The desktop-file id as GIO reports it, else the file name.
  std::string id() const;
  std::string filename() const;
  // Marked as removed (Hidden=true).
  bool isHidden() const;
  // Not kept out of menus (NoDisplay is not true).
  bool isListed() const;
  // The locale's Name[…], then Name, then the file name of the program in
  // Exec; absent when the entry has none of them.
  std::optional<std::string> displayName() const;
  // The Icon value: an icon-theme name or an absolute file; absent when empty.
  std::optional<std::string> icon() const;

 private:
  struct Unref {
    void operator()(GDesktopAppInfo* info) const { g_object_unref(info); }
  };

  explicit DesktopEntry(GDesktopAppInfo* info) : info_(info) {}

  std::optional<std::string> localeString(const char* key) const;
  std::optional<std::string> program() const;

  std::unique_ptr<GDesktopAppInfo, Unref> info_;
};

}  // namespace tilora
