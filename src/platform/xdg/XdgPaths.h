#pragma once

#include <filesystem>

namespace tilora {

// The base folders of the XDG base-directory convention. A variable that is
// unset, empty or not an absolute path falls back to its default under $HOME.
struct XdgPaths {
  static std::filesystem::path configHome();  // $XDG_CONFIG_HOME or ~/.config
  static std::filesystem::path dataHome();    // $XDG_DATA_HOME or ~/.local/share
  static std::filesystem::path stateHome();   // $XDG_STATE_HOME or ~/.local/state
};

}  // namespace tilora
