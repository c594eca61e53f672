#pragma once

#include <optional>

#include "platform/Geometry.h"
#include "platform/Screens.h"

namespace tilora {

// Where a small window of ours (the quick-config panel, the first-run window)
// goes: `size` centred on the main screen's visible frame and 100 pixels above
// its middle, in root-window pixels; at 450,220 without a main screen.
Rect smallWindowFrame(Size size, const std::optional<NativeScreen>& mainScreen);

}  // namespace tilora
