#pragma once

#include <cstdint>
#include <vector>

namespace tilora {

// The cells of a rule's grid and their encoding in the rule's value. A grid
// has row + 1 rows and column + 1 columns (1 to 8 each). Cells are numbered
// row by row from the top-left; of n cells, cell k is bit n - 1 - k, so the
// top-left cell is the highest bit in use and the bottom-right cell is bit 0.
// The value is 64 plain bits: a full 8 × 8 grid is -1. A grid whose stored
// column or row lies outside 0 to 7 has no cells, so any stored number is
// safe to decode.
struct RuleGrid {
  static constexpr std::int32_t kMaxSide = 8;

  std::int32_t column = 0;
  std::int32_t row = 0;

  bool fits() const { return column >= 0 && column < kMaxSide && row >= 0 && row < kMaxSide; }
  // Read only on a grid that fits.
  int columns() const { return column + 1; }
  int rows() const { return row + 1; }
  int cellCount() const { return fits() ? columns() * rows() : 0; }
  int cellAt(int r, int c) const { return r * columns() + c; }

  bool isSelected(std::int64_t value, int cell) const;
  // The selected cells, in cell order. Bits beyond the grid are ignored.
  std::vector<int> selectedCells(std::int64_t value) const;
  // The value with exactly `cells` selected; cells outside the grid are ignored.
  std::int64_t encode(const std::vector<int>& cells) const;
};

}  // namespace tilora
