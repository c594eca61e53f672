#pragma once

#include "platform/Geometry.h"

namespace tilora::testing {

// A window of the test client that Tilora has a remembered frame for from the
// start. Tests open one to see that Tilora runs and has caught up: it handles
// window events in order, so once it has put the probe at its frame it has
// handled every event sent before the probe was opened. Tilora may place it
// before or after the window manager shows it, through whichever request: only
// the frame it ends at tells.
inline constexpr const char* kProbeApplication = "Probe";
inline constexpr const char* kProbeOptions = "class=probe,Probe title=probe";
inline constexpr const char* kProbeTitle = "probe";
// The remembered frame, in fractions of the screen's visible frame.
inline constexpr Rect kProbeFractions{0.6, 0.6, 0.2, 0.2};

// Where Tilora puts the probe on a screen whose visible frame is `visible`.
Rect probeFrame(Rect visible);

}  // namespace tilora::testing
