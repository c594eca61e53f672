/*
 * Reads desktop entries through GLib's GDesktopAppInfo, loaded from a file path or from a desktop
 * id. The accessors read single keys of the entry and free the strings GLib returns through
 * unique_ptr deleters. id falls back to the file name, and displayName falls back to the program
 * named in Exec.
 */
#include "platform/xdg/DesktopEntry.h"

#include <filesystem>

namespace tilora {

namespace {

// Frees strings that GLib hands over to the caller.
struct Free {
  void operator()(gchar* text) const { g_free(text); }
};
using OwnedText = std::unique_ptr<gchar, Free>;

// Frees a NULL-terminated string array such as the argv that g_shell_parse_argv returns.
struct FreeVector {
  void operator()(gchar** texts) const { g_strfreev(texts); }
};
using OwnedTexts = std::unique_ptr<gchar*, FreeVector>;

}  // namespace

std::optional<DesktopEntry> DesktopEntry::fromFile(const std::string& path) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
  // An entry GLib cannot load gives no DesktopEntry.
  if (!info) return std::nullopt;
  return DesktopEntry(info);
}

std::optional<DesktopEntry> DesktopEntry::fromId(const std::string& id) {
  GDesktopAppInfo* info = g_desktop_app_info_new(id.c_str());
  if (!info) return std::nullopt;
  return DesktopEntry(info);
}

std::string DesktopEntry::id() const {
  if (const char* id = g_app_info_get_id(G_APP_INFO(info_.get()))) return id;
  // Without an id, the file name stands in: a path ending in foo.desktop gives foo.desktop.
  return std::filesystem::path(filename()).filename().string();
}

std::string DesktopEntry::filename() const {
  const char* filename = g_desktop_app_info_get_filename(info_.get());
  return filename ? filename : "";
}

bool DesktopEntry::isHidden() const {
  return g_desktop_app_info_get_is_hidden(info_.get());
}

bool DesktopEntry::isListed() const {
  return !g_desktop_app_info_get_nodisplay(info_.get());
}

std::optional<std::string> DesktopEntry::displayName() const {
  if (auto name = localeString(G_KEY_FILE_DESKTOP_KEY_NAME)) return name;
  return program();
}

std::optional<std::string> DesktopEntry::icon() const {
  auto icon = localeString(G_KEY_FILE_DESKTOP_KEY_ICON);
  // An Icon key that is present but empty counts as no icon.
  if (icon && icon->empty()) return std::nullopt;
  return icon;
}

std::optional<std::string> DesktopEntry::localeString(const char* key) const {
  OwnedText value(g_desktop_app_info_get_locale_string(info_.get(), key));
  if (!value) return std::nullopt;
  return std::string(value.get());
}

std::optional<std::string> DesktopEntry::program() const {
  OwnedText exec(g_desktop_app_info_get_string(info_.get(), G_KEY_FILE_DESKTOP_KEY_EXEC));
  gchar** argv = nullptr;
  // Exec is split the way a shell would split it, and a parse failure gives no program.
  if (!exec || !g_shell_parse_argv(exec.get(), nullptr, &argv, nullptr)) return std::nullopt;
  OwnedTexts arguments(argv);
  // Only the file name of the first argument is kept: an Exec of /usr/bin/gedit %U gives gedit.
  auto program = std::filesystem::path(arguments.get()[0]).filename().string();
  if (program.empty()) return std::nullopt;
  return program;
}

}  // namespace tilora
