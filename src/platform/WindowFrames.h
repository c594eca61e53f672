#pragma once

#include <optional>

#include "platform/Geometry.h"
#include "platform/WindowObservation.h"

namespace tilora {

// Reads and changes other applications' windows. Positions are the outer
// frame's top-left corner in program coordinates; sizes are outer sizes.
// A frame asked for may be refused or adjusted by the window (a minimum
// size, for example); callers read the frame back to learn where the window
// went.
class WindowFrames {
 public:
  virtual ~WindowFrames() = default;

  virtual std::optional<Point> position(const TrackedWindow& window) const = 0;
  virtual std::optional<Size> size(const TrackedWindow& window) const = 0;
  // Moves and sizes the window in one request.
  virtual bool setFrame(const TrackedWindow& window, Rect frame) = 0;

  // Activates the window in one step: its application comes to the front with
  // this window as its main (focused) window.
  virtual bool setMain(const TrackedWindow& window) = 0;

  virtual bool setFullscreen(const TrackedWindow& window, bool fullscreen) = 0;
};

}  // namespace tilora
