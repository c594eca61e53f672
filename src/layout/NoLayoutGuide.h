#pragma once

#include "layout/LayoutGuideLink.h"

namespace tilora {

// A layout guide that is never on screen, so the layout store never asks it to
// follow a window.
class NoLayoutGuide : public LayoutGuideLink {
 public:
  bool guideIsShow() const override { return false; }
  void showGuide(Rect, Rect) override {}
};

}  // namespace tilora
