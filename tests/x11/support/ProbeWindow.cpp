/*
 * Scales the remembered fractions to a visible frame and rounds each value, e.g. a visible frame
 * of 0,0 1600×1000 gives 960,600 320×200.
 */
#include "x11/support/ProbeWindow.h"

#include <cmath>

namespace tilora::testing {

Rect probeFrame(Rect visible) {
  return {std::round(visible.x + visible.width * kProbeFractions.x),
          std::round(visible.y + visible.height * kProbeFractions.y),
          std::round(visible.width * kProbeFractions.width),
          std::round(visible.height * kProbeFractions.height)};
}

}  // namespace tilora::testing
