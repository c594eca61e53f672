#pragma once

#include "platform/WindowObservation.h"

namespace tilora {

// A screen as window observation reports it: a display of X11Screens.
class X11TrackedScreen : public TrackedScreen {
 public:
  X11TrackedScreen(ScreenId native, Rect applicationFrame)
      : native_(native), applicationFrame_(applicationFrame) {}

  std::optional<ScreenId> nativeScreen() const override { return native_; }
  // The visible frame in program coordinates.
  Rect applicationFrame() const override { return applicationFrame_; }

 private:
  ScreenId native_;
  Rect applicationFrame_;
};

}  // namespace tilora
