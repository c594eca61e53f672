/*
 * Turns strut property values into one shape, expanding the full form to whole-edge spans, and
 * removes what a strut reserves from a monitor rectangle.
 */
#include "platform/x11/Strut.h"

#include <algorithm>

namespace tilora {

namespace {

constexpr std::size_t kPartialLength = 12;
constexpr std::size_t kFullLength = 4;

// Whether the span [start, end] (ends included) meets [from, from + length).
bool meets(double start, double end, double from, double length) {
  return start < from + length && end >= from;
}

}  // namespace

std::optional<Strut> Strut::partial(std::span<const std::uint32_t> v) {
  if (v.size() < kPartialLength) return std::nullopt;
  // The twelve values are the four widths, then the start and end pairs for left, right, top and
  // bottom.
  return Strut{double(v[0]), double(v[1]), double(v[2]),  double(v[3]),
               double(v[4]), double(v[5]), double(v[6]),  double(v[7]),
               double(v[8]), double(v[9]), double(v[10]), double(v[11])};
}

std::optional<Strut> Strut::full(std::span<const std::uint32_t> v, Size root) {
  if (v.size() < kFullLength) return std::nullopt;
  // A full strut spans each whole edge: for a 1080-high root, the left span runs from 0 to 1079.
  const double lastX = root.width - 1;
  const double lastY = root.height - 1;
  return Strut{
      double(v[0]), double(v[1]), double(v[2]), double(v[3]), 0, lastY, 0, lastY, 0, lastX, 0,
      lastX};
}

Rect Strut::cut(Rect m, Size root) const {
  double minX = m.x, maxX = m.maxX(), minY = m.y, maxY = m.maxY();
  // An edge cuts only when its reservation reaches into the monitor and its span overlaps it. With
  // left 40, a monitor at x 0 starts at 40, while one at x 1920 is untouched.
  if (left > 0 && m.x < left && meets(leftStartY, leftEndY, m.y, m.height)) {
    minX = std::max(minX, left);
  }
  // The right and bottom reservations are measured inward from the root's far edges.
  if (right > 0 && m.maxX() > root.width - right && meets(rightStartY, rightEndY, m.y, m.height)) {
    maxX = std::min(maxX, root.width - right);
  }
  if (top > 0 && m.y < top && meets(topStartX, topEndX, m.x, m.width)) {
    minY = std::max(minY, top);
  }
  if (bottom > 0 && m.maxY() > root.height - bottom &&
      meets(bottomStartX, bottomEndX, m.x, m.width)) {
    maxY = std::min(maxY, root.height - bottom);
  }
  // Cuts from opposite edges that cross leave a zero-size rectangle rather than a negative one.
  return {minX, minY, std::max(0.0, maxX - minX), std::max(0.0, maxY - minY)};
}

}  // namespace tilora
