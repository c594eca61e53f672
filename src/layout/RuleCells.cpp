/*
 * Converts between a rule's stored 64-bit value and one flag per grid cell, and builds values for
 * a dragged rectangle or a flipped cell. Each public function first builds a RuleGrid from the
 * counts with gridOf, then leaves it to RuleGrid to map rows and columns to cell indices and cells
 * to the value; toggleCell works by decoding, flipping one flag and encoding through the other two
 * functions.
 */
#include "layout/RuleCells.h"

#include <algorithm>

#include "store/RuleGrid.h"

namespace tilora {

namespace {

// A grid of `rows` × `columns`; one without cells unless both are 1 to 8.
RuleGrid gridOf(int rows, int columns) {
  // Maps a count in range to one less and anything else to −1: 3 rows become side 2, while 0 rows
  // become −1.
  const auto side = [](int count) {
    return count >= 1 && count <= RuleGrid::kMaxSide ? count - 1 : -1;
  };
  // RuleGrid takes the column side first, then the row side.
  return {side(columns), side(rows)};
}

bool isInside(const RuleGrid& grid, int row, int column) {
  return grid.fits() && row >= 0 && row < grid.rows() && column >= 0 && column < grid.columns();
}

}  // namespace

std::vector<bool> decodeCells(std::int64_t value, int rows, int columns) {
  const RuleGrid grid = gridOf(rows, columns);
  std::vector<bool> flags(static_cast<std::size_t>(grid.cellCount()));
  for (int cell = 0; cell < grid.cellCount(); ++cell) {
    flags[static_cast<std::size_t>(cell)] = grid.isSelected(value, cell);
  }
  return flags;
}

std::int64_t encodeCells(const std::vector<bool>& flags, int rows, int columns) {
  std::vector<int> cells;
  for (std::size_t cell = 0; cell < flags.size(); ++cell) {
    if (flags[cell]) cells.push_back(static_cast<int>(cell));
  }
  return gridOf(rows, columns).encode(cells);
}

std::int64_t cellsInRectangle(int rows, int columns, GridCell first, GridCell second) {
  const RuleGrid grid = gridOf(rows, columns);
  if (!grid.fits()) return 0;
  // The corners are ordered and then clamped to the grid. Corners (−1, 5) and (1, 0) give top 0,
  // left 0, bottom min(1, last row) and right the last column. A rectangle wholly outside leaves
  // top after bottom or left after right, so no cell is collected and an empty list is encoded.
  const int top = std::max(std::min(first.row, second.row), 0);
  const int bottom = std::min(std::max(first.row, second.row), grid.rows() - 1);
  const int left = std::max(std::min(first.column, second.column), 0);
  const int right = std::min(std::max(first.column, second.column), grid.columns() - 1);
  std::vector<int> cells;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) cells.push_back(grid.cellAt(r, c));
  }
  return grid.encode(cells);
}

std::int64_t toggleCell(std::int64_t value, int rows, int columns, GridCell cell) {
  const RuleGrid grid = gridOf(rows, columns);
  // A cell off the grid, or a grid without cells, returns the value untouched without decoding it.
  if (!isInside(grid, cell.row, cell.column)) return value;
  auto flags = decodeCells(value, rows, columns);
  const auto index = static_cast<std::size_t>(grid.cellAt(cell.row, cell.column));
  flags[index] = !flags[index];
  return encodeCells(flags, rows, columns);
}

std::string ruleDescription(const RuleMirror& rule) {
  // The stored row and column are one less than the counts shown: column 2 and row 1 read "3 x 2".
  const auto grid = [&] {
    return std::to_string(rule.column + 1) + " x " + std::to_string(rule.row + 1);
  };
  switch (rule.mode) {
    case kFixedPositionMode:
      return grid() + " Fixed position";
    case kArrangedMode:
      return grid() + " Arranged";
    case kAutoFullscreenMode:
      return "Auto fullscreen";
    default:
      return "Unknown";
  }
}

}  // namespace tilora
