#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace tilora {

// One connected screen as layout arithmetic sees it.
struct ScreenArea {
  // The name users see for the display, as rules store it.
  std::string displayName;
  // The usable area, in program coordinates.
  Rect visibleFrame;

  bool operator==(const ScreenArea&) const = default;
};

// The connected screens at one moment, so that target frames can be computed
// without asking the platform: the display services' screens in the system's
// order, and how many screens the observation layer tracks.
struct ScreenSnapshot {
  std::vector<ScreenArea> screens;
  std::size_t trackedScreenCount = 0;
};

}  // namespace tilora
