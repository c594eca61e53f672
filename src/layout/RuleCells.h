#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/RuleMirror.h"

namespace tilora {

// The stored values of a rule's mode.
inline constexpr std::int32_t kFixedPositionMode = 0;
inline constexpr std::int32_t kArrangedMode = 1;
inline constexpr std::int32_t kAutoFullscreenMode = 2;

// A cell of a rule's grid, counted from the top-left corner.
struct GridCell {
  int row = 0;
  int column = 0;

  bool operator==(const GridCell&) const = default;
};

// The rule editor's view of a rule's value: one flag per cell of a grid of
// `rows` × `columns`, row by row from the top-left.
std::vector<bool> decodeCells(std::int64_t value, int rows, int columns);
// The inverse of decodeCells; flags beyond the grid are ignored.
std::int64_t encodeCells(const std::vector<bool>& flags, int rows, int columns);
// Exactly the cells whose row and column lie between the corners' (both
// included, the corners in either order). Cells outside the grid are ignored,
// here and in toggleCell.
std::int64_t cellsInRectangle(int rows, int columns, GridCell first, GridCell second);
// The value with that one cell flipped.
std::int64_t toggleCell(std::int64_t value, int rows, int columns, GridCell cell);

// How rule lists describe a rule: "3 x 2 Fixed position", "3 x 2 Arranged",
// "Auto fullscreen" or "Unknown".
std::string ruleDescription(const RuleMirror& rule);

}  // namespace tilora
