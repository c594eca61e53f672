#pragma once

#include "platform/Geometry.h"

namespace tilora {

// What the layout store needs of the layout guide: whether the guide is on
// screen, and a way to make it follow a window it has just laid out.
class LayoutGuideLink {
 public:
  virtual ~LayoutGuideLink() = default;

  virtual bool guideIsShow() const = 0;
  // `screenApplicationFrame` is the usable area of the window's screen as the
  // observation layer reports it; `windowFrameInScreen` is relative to it.
  virtual void showGuide(Rect screenApplicationFrame, Rect windowFrameInScreen) = 0;
};

}  // namespace tilora
