#pragma once

#include <string>

namespace tilora {

// The program's version as the menu's first line and the panes show it.
struct AppVersion {
  std::string shortVersion;
  std::string buildNumber;
};

}  // namespace tilora
