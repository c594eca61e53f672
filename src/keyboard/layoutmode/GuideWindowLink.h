#pragma once

#include <optional>

#include "keyboard/WorkingGroupLink.h"
#include "platform/Geometry.h"

namespace tilora {

// What layout mode needs of the layout guide's owner: the guide's window, which
// the shortcut store makes, shows and hides, and the working group the guide
// names (GuideGroupLink). Main thread only.
class GuideWindowLink : public GuideGroupLink {
 public:
  // Whether the guide has a window: from createWindow until hide.
  virtual bool hasWindow() const = 0;
  virtual void createWindow() = 0;
  // Puts the window over `cover` (where it is when none), outlines `mask` when
  // given, and brings the window to the front.
  virtual void show(std::optional<Rect> cover, std::optional<Rect> mask) = 0;
  // Clears the mask rectangle, closes the window and drops it: the next show
  // needs a new one.
  virtual void hide() = 0;
};

}  // namespace tilora
