#pragma once

#include <optional>

#include "platform/Geometry.h"
#include "platform/WindowObservation.h"

namespace tilora {

// Reads and changes other applications' windows. Positions are the outer
// frame's top-left corner in program coordinates; sizes are outer sizes.
// A write may be refused or adjusted by the window (a minimum size, for
// example); callers read the frame back to learn where the window went.
class WindowFrames {
 public:
  virtual ~WindowFrames() = default;

  virtual std::optional<Point> position(const TrackedWindow& window) const = 0;
  virtual std::optional<Size> size(const TrackedWindow& window) const = 0;
  virtual bool setPosition(const TrackedWindow& window, Point position) = 0;
  virtual bool setSize(const TrackedWindow& window, Size size) = 0;

  // Brings the application to the front.
  virtual bool setFrontmost(const TrackedApplication& application) = 0;
  // Makes the window its application's main (focused) window.
  virtual bool setMain(const TrackedWindow& window) = 0;

  virtual bool setFullscreen(const TrackedWindow& window, bool fullscreen) = 0;
};

}  // namespace tilora
