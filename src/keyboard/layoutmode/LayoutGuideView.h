#pragma once

#include <functional>

#include "keyboard/layoutmode/LayoutGuideState.h"
#include "platform/Geometry.h"

namespace tilora {

// The layout guide's window: a borderless overlay that never takes focus. It
// dims its area except the guide's mask rectangle, outlines that rectangle,
// shows the guide picture on it (the blocked one for an application layout
// mode leaves alone), the working group of the front-most window, and the
// quick-config chip when the front-most application is known. Made once and
// kept hidden between uses; it starts hidden, with a zero frame and a zero
// mask rectangle. Main thread only.
class LayoutGuideView {
 public:
  // What a person can do on the guide.
  struct Intents {
    // The quick-config chip was clicked.
    std::function<void()> showQuickConfig;
  };

  virtual ~LayoutGuideView() = default;

  // Moves and sizes the window over this root-window rectangle; nothing
  // happens when it is there already.
  virtual void setFrame(Rect frame) = 0;
  // Shows the window above every other, without taking focus.
  virtual void bringToFront() = 0;
  // The guide's store changed; the view draws the new state, shown or not.
  virtual void stateChanged(const LayoutGuideState& state) = 0;
  // Hides the window until it is brought to the front again.
  virtual void hide() = 0;
};

}  // namespace tilora
