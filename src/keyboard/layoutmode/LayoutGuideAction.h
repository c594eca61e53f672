#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/Geometry.h"
#include "store/AppInfo.h"

namespace tilora {

// What the layout guide's store is told.
namespace LayoutGuideActions {

struct UpdateMaskRect {
  Rect maskRect;
  bool operator==(const UpdateMaskRect&) const = default;
};

struct UpdateWorkingGroupIndex {
  std::optional<std::int32_t> workingGroupIndex;
  bool operator==(const UpdateWorkingGroupIndex&) const = default;
};

// The front-most window's application, as the chip and the picture show it.
struct UpdateFrontmostApp {
  std::optional<AppInfo> quickConfigApp;
  bool blocked = false;
  bool operator==(const UpdateFrontmostApp&) const = default;
};

}  // namespace LayoutGuideActions

using LayoutGuideAction =
    std::variant<LayoutGuideActions::UpdateMaskRect, LayoutGuideActions::UpdateWorkingGroupIndex,
                 LayoutGuideActions::UpdateFrontmostApp>;

}  // namespace tilora
