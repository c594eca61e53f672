#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace tilora {

// The grid the quick config panel proposes for a window: columns and rows
// minus one, and the cells the window covers (a rule's value).
struct GuessedGrid {
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int64_t value = 0;

  bool operator==(const GuessedGrid&) const = default;
};

// The grid of 1 to 8 columns and 1 to 8 rows whose lines lie nearest the
// window's edges, and the rectangle of cells between the nearest lines.
// `window` is the window's frame as fractions of its screen's usable area. Of
// equally near grids the smallest wins; when both snapped lines of a side
// coincide, no cell is selected.
GuessedGrid guessGrid(const Rect& window);

}  // namespace tilora
