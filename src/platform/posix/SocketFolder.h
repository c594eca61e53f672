#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tilora {

// The folder of the running program's socket, which only its user may enter:
// $XDG_RUNTIME_DIR/tilora, or /tmp/tilora-<uid> when that variable is not set.
struct SocketFolder {
  static constexpr const char* kSocketName = "tilora.socket";

  static std::filesystem::path defaultFolder();
  // Makes `folder` (mode 0700) when it is missing, and tightens the mode of
  // one of ours that others may enter. What is wrong when it is not a real
  // folder owned by this user (a symbolic link, a file, another user's).
  static std::optional<std::string> prepare(const std::filesystem::path& folder);
};

}  // namespace tilora
