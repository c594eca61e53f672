#pragma once

#include "keyboard/layoutmode/LayoutGuideState.h"
#include "platform/Geometry.h"

namespace tilora {

// The layout guide's window: a borderless, transparent, floating overlay that
// dims its area except the guide's mask rectangle and outlines that rectangle.
// It starts with a zero frame and a zero mask rectangle. Main thread only.
class LayoutGuideView {
 public:
  virtual ~LayoutGuideView() = default;

  // Moves and sizes the window without redrawing it.
  virtual void setFrame(Rect frame) = 0;
  // Makes the window key, orders it to the front and shows it.
  virtual void bringToFront() = 0;
  // The guide's store changed: the view takes the new mask rectangle.
  virtual void stateChanged(const LayoutGuideState& state) = 0;
  // Closes the window for good; the view is dropped afterwards.
  virtual void close() = 0;
};

}  // namespace tilora
