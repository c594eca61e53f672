#pragma once

#include <optional>

#include "keyboard/WorkingGroupLink.h"
#include "platform/Geometry.h"

namespace tilora {

// What layout mode needs of the layout guide's owner: the guide's window, which
// the shortcut store shows and hides, and what the guide says of the front-most
// window (GuideGroupLink). Main thread only.
class GuideWindowLink : public GuideGroupLink {
 public:
  // Whether the guide's window has been made.
  virtual bool hasWindow() const = 0;
  // Makes the window, hidden; it is kept for the life of the owner.
  virtual void createWindow() = 0;
  // Puts the window over `cover` (where it is when none), outlines `mask` when
  // given, and brings the window to the front.
  virtual void show(std::optional<Rect> cover, std::optional<Rect> mask) = 0;
  // Clears the mask rectangle and hides the window.
  virtual void hide() = 0;
};

}  // namespace tilora
