/*
 * Centres a window of the given size on the main screen's visible frame and lifts it, or puts it
 * at a fixed point when there is no main screen.
 */
#include "platform/SmallWindowFrame.h"

namespace tilora {

namespace {

constexpr Point kOriginWithoutMainScreen{450, 220};
constexpr double kAboveMiddle = 100;

}  // namespace

Rect smallWindowFrame(Size size, const std::optional<NativeScreen>& mainScreen) {
  if (!mainScreen) return Rect::from(kOriginWithoutMainScreen, size);
  const Rect& v = mainScreen->visibleFrame;
  // For example, 400×300 on a visible frame of 0,25,1920,1055 lands at 760, 302.5.
  return Rect::from(
      {v.x + (v.width - size.width) / 2, v.y + (v.height - size.height) / 2 - kAboveMiddle}, size);
}

}  // namespace tilora
