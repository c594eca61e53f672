#pragma once

#include <cstdint>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Uuid.h"
#include "store/AppInfo.h"

namespace tilora {

// What the layout guide shows.
struct LayoutGuideState {
  Uuid id = Uuid::random();
  // The rectangle left undimmed and outlined, in the guide's own coordinates:
  // origin at the top-left corner of the covered area, y downwards.
  Rect maskRect;
  // The front-most window's working group, as last reported; none when it is in none.
  std::optional<std::int32_t> workingGroupIndex;
  // The front-most window's application when the catalogue knows it: the
  // quick-config chip names it. None without a front-most window.
  std::optional<AppInfo> quickConfigApp;
  // The front-most window belongs to an application layout mode leaves alone:
  // the guide shows the blocked picture.
  bool blocked = false;

  bool operator==(const LayoutGuideState&) const = default;
};

}  // namespace tilora
