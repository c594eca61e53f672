#pragma once

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Uuid.h"

namespace tilora {

// What the layout guide shows.
struct LayoutGuideState {
  Uuid id = Uuid::random();
  // The rectangle left undimmed and outlined, in the guide's own coordinates:
  // origin at the top-left corner of the covered area, y downwards.
  Rect maskRect;
  // The front-most window's working group, as last reported; none when it is in none.
  std::optional<std::int32_t> workingGroupIndex;

  bool operator==(const LayoutGuideState&) const = default;
};

}  // namespace tilora
