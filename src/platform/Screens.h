#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace tilora {

// Identifies a connected screen while it stays connected.
using ScreenId = std::uint64_t;

// A screen as the display services describe it. Frames are in the window
// system's own (root-window) coordinates: top-left origin at the root window's
// corner, y downwards. Layout code converts them to the program's coordinates,
// whose origin is the primary screen's top-left corner.
struct NativeScreen {
  ScreenId id = 0;
  Rect frame;
  // The frame minus panels, docks and bars.
  Rect visibleFrame;
  // The name users see for the display.
  std::string localizedName;
  // Screens without a display number cannot be identified in stored data.
  std::optional<std::uint32_t> displayNumber;
  // The display's UUID in 8-4-4-4-12 form; meaningful with a display number.
  std::string displayUuid;

  bool operator==(const NativeScreen&) const = default;
};

class ScreenServices {
 public:
  virtual ~ScreenServices() = default;

  // Every connected screen in the system's order; the primary screen first.
  virtual std::vector<NativeScreen> screens() const = 0;
  // The screen holding the focused window. Without a focused window a
  // backend may answer with the primary screen; none without any screen.
  virtual std::optional<NativeScreen> mainScreen() const = 0;
};

}  // namespace tilora
