#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/LaunchAtLogin.h"

namespace tilora {

// Starting at login the freedesktop way: a desktop entry in the user's
// autostart folder, `$XDG_CONFIG_HOME/autostart/tilora.desktop`, that starts
// this program by its absolute path. The entry carries a mark of ours, and only
// a file with that mark is changed or removed; anything else found under the
// name is left alone. The file is replaced in one step, never half written.
// Main thread only.
class XdgLaunchAtLogin : public LaunchAtLogin {
 public:
  // The key that marks the entry as written by Tilora.
  static constexpr const char* kMarkKey = "X-Tilora-Autostart";

  // The user's autostart folder, starting the program that runs now.
  XdgLaunchAtLogin();
  // The autostart folder under `configHome`, starting `program`.
  XdgLaunchAtLogin(const std::filesystem::path& configHome, std::filesystem::path program);

  bool isEnabled() const override;
  std::optional<std::string> setEnabled(bool enabled) override;

  const std::filesystem::path& file() const { return file_; }
  // The entry that starts `program`.
  static std::string desktopEntry(const std::filesystem::path& program);
  // `path` as one argument of an Exec line: quoted when it holds a reserved
  // character, with the escapes a desktop entry's string value needs.
  static std::string execArgument(const std::string& path);

 private:
  enum class Found { nothing, ours, foreign };

  Found whatIsThere(bool* hidden = nullptr) const;
  std::optional<std::string> enable() const;
  std::optional<std::string> disable() const;
  std::optional<std::string> writeAtomically(const std::string& contents) const;

  std::filesystem::path file_;
  std::filesystem::path program_;
};

}  // namespace tilora
