/*
 * Resolves XDG base folders from the environment, falling back to fixed paths under $HOME, or
 * under "/" when HOME is unset or empty.
 */
#include "platform/xdg/XdgPaths.h"

#include <cstdlib>

namespace tilora {

namespace {

std::filesystem::path home() {
  const char* value = std::getenv("HOME");
  return value && *value ? std::filesystem::path(value) : std::filesystem::path("/");
}

std::filesystem::path fromEnvironment(const char* variable, const std::filesystem::path& fallback) {
  const char* value = std::getenv(variable);
  if (value && *value) {
    std::filesystem::path path(value);
    // A relative value is ignored: XDG_CONFIG_HOME=conf gives $HOME/.config.
    if (path.is_absolute()) return path;
  }
  return home() / fallback;
}

}  // namespace

std::filesystem::path XdgPaths::configHome() {
  return fromEnvironment("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path XdgPaths::dataHome() {
  return fromEnvironment("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path XdgPaths::stateHome() {
  return fromEnvironment("XDG_STATE_HOME", ".local/state");
}

}  // namespace tilora
