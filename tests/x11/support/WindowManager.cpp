/*
 * Gives each WindowManager its program name and start command; only Openbox gets arguments, a
 * config file at the TILORA_OPENBOX_RC path.
 */
#include "x11/support/WindowManager.h"

namespace tilora::testing {

std::string nameOf(WindowManager manager) {
  switch (manager) {
    case WindowManager::openbox:
      return "openbox";
    case WindowManager::xfwm4:
      return "xfwm4";
    case WindowManager::fluxbox:
      return "fluxbox";
    case WindowManager::icewm:
      return "icewm";
    case WindowManager::metacity:
      return "metacity";
  }
  // Reached only by a value cast outside the enum.
  return "openbox";
}

std::vector<std::string> commandOf(WindowManager manager) {
  if (manager == WindowManager::openbox) {
    return {"openbox", "--config-file", TILORA_OPENBOX_RC};
  }
  return {nameOf(manager)};
}

}  // namespace tilora::testing
