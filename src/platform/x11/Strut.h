#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/Geometry.h"

namespace tilora {

// Space a dock or panel reserves along an edge of the root window
// (_NET_WM_STRUT_PARTIAL; _NET_WM_STRUT reserves the whole length of each edge).
struct Strut {
  double left = 0, right = 0, top = 0, bottom = 0;
  // The span along each edge that is reserved, ends included.
  double leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
  double topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;

  // From the property values; absent when there are too few of them.
  static std::optional<Strut> partial(std::span<const std::uint32_t> values);
  static std::optional<Strut> full(std::span<const std::uint32_t> values, Size root);

  // `monitor` (root-window coordinates) less what this strut reserves of it,
  // on a root window of size `root`.
  Rect cut(Rect monitor, Size root) const;

  bool operator==(const Strut&) const = default;
};

}  // namespace tilora
