#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "keyboard/GuideKeyCode.h"
#include "layout/LayoutMode.h"
#include "platform/Geometry.h"

namespace tilora {

// How far, in points, a window's width and height may each be from its
// screen's visible frame for the window to count as filling the screen.
inline constexpr double kFillsScreenTolerance = 5.0;

// Whether a window of frame `window` fills the visible frame `visible`: Enter
// centres such a window instead of maximising it.
bool fillsVisibleFrame(Rect window, Rect visible);

// The mode a layout-mode key leads to after `latest` (none when layout mode
// has applied no mode yet). Shift with an arrow nudges the window; otherwise
// arrows step through halves and quarters, Tab goes to the next screen and
// Enter maximises or, from maximum, centres. Where Enter is left to the fit
// test, `windowFillsScreen` decides: centre when it is true, else maximum; it
// is asked nothing otherwise. None when the key gives no new mode.
std::optional<LayoutMode::Case> nextLayoutMode(GuideKeyCode key,
                                               std::optional<LayoutMode::Case> latest,
                                               std::uint64_t flags,
                                               const std::function<bool()>& windowFillsScreen);

}  // namespace tilora
