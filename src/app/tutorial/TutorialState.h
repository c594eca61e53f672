#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Uuid.h"

namespace tilora {

// What the tutorial's screen shows. Frames are fractions of the screen, origin
// at the top-left.
struct TutorialState {
  Uuid id = Uuid::random();
  // The mock window's frame.
  double x = 0.25;
  double y = 0.25;
  double width = 0.5;
  double height = 0.5;
  // The bubbles at the bottom of the screen, side by side.
  std::vector<std::string> texts;
  bool startLayout = false;
  bool endLayout = false;
  bool startGroup = false;
  bool endGroup = false;
  // The selected demo group and the selected window within it.
  std::int32_t groupIndex = 0;
  std::int32_t windowIndex = 0;
  // The mock switching panel is shown.
  bool showGroupList = false;
  // The selected demo window is drawn in front of all others.
  bool showFrontmost = false;

  bool operator==(const TutorialState&) const = default;
};

}  // namespace tilora
