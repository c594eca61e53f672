/*
 * Maps grid cells to bits of a rule's value and back through bitOf. A cell outside the grid, or
 * any cell of a grid that does not fit, reads as unselected and is never encoded.
 */
#include "store/RuleGrid.h"

namespace tilora {

namespace {

// For a 2 × 3 grid of 6 cells, cell 0 is bit 5 and cell 5 is bit 0.
std::uint64_t bitOf(int cellCount, int cell) {
  return std::uint64_t{1} << static_cast<unsigned>(cellCount - 1 - cell);
}

}  // namespace

bool RuleGrid::isSelected(std::int64_t value, int cell) const {
  if (cell < 0 || cell >= cellCount()) return false;
  return (static_cast<std::uint64_t>(value) & bitOf(cellCount(), cell)) != 0;
}

std::vector<int> RuleGrid::selectedCells(std::int64_t value) const {
  std::vector<int> cells;
  for (int cell = 0; cell < cellCount(); ++cell) {
    if (isSelected(value, cell)) cells.push_back(cell);
  }
  return cells;
}

std::int64_t RuleGrid::encode(const std::vector<int>& cells) const {
  std::uint64_t bits = 0;
  for (int cell : cells) {
    if (cell >= 0 && cell < cellCount()) bits |= bitOf(cellCount(), cell);
  }
  return static_cast<std::int64_t>(bits);
}

}  // namespace tilora
