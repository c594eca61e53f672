#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screens.h"

namespace tilora {

struct Services;

// What `tilora status` tells of the running program: for people as lines,
// for scripts as one JSON object.
struct StatusReport {
  struct Group {
    // Counted from 1, as the group keys are.
    int number = 0;
    std::size_t windows = 0;
  };

  std::string version;
  std::string buildNumber;
  // None when no window manager runs; empty when it gives no name.
  std::optional<std::string> windowManager;
  std::vector<NativeScreen> monitors;
  std::size_t windowsKnown = 0;
  std::size_t rules = 0;
  std::size_t rememberedFrames = 0;
  // The numbered groups that have windows.
  std::vector<Group> workingGroups;
  bool autoLayout = false;

  static StatusReport of(const Services& services);
  std::string text() const;
  std::string json() const;
};

}  // namespace tilora
