/*
 * Tests for the bit encoding of rule grid cells. A grid of up to 8 × 8 maps to a 64-bit integer,
 * row by row from the top left, with the first cell in the most significant used bit. Decoding,
 * encoding, rectangle selection and single-cell toggling all agree on that order, and all of them
 * treat a grid outside one to eight in either dimension as having no cells.
 */
#include "layout/RuleCells.h"

#include <gtest/gtest.h>

#include <limits>

namespace tilora {
namespace {

TEST(RuleCellsTest, DecodesRowByRowFromTheTopLeftAndEncodesBack) {
  const std::vector<bool> leftTwoThirds{true, true, false, true, true, false};
  // 54 is 0b110110, so with two rows of three the first, second, fourth and fifth cells are set.
  EXPECT_EQ(decodeCells(54, 2, 3), leftTwoThirds);
  EXPECT_EQ(encodeCells(leftTwoThirds, 2, 3), 54);

  EXPECT_EQ(decodeCells(1, 1, 1), std::vector<bool>{true});
  EXPECT_EQ(decodeCells(0, 2, 2), std::vector<bool>(4, false));

  const std::vector<bool> all(64, true);
  EXPECT_EQ(decodeCells(-1, 8, 8), all);
  // All 64 cells set is every bit of the signed value, which is −1.
  EXPECT_EQ(encodeCells(all, 8, 8), -1);
  std::vector<bool> corners(64, false);
  corners.front() = corners.back() = true;
  // Cell 0 is bit 63 and cell 63 is bit 0.
  EXPECT_EQ(encodeCells(corners, 8, 8), static_cast<std::int64_t>(0x8000000000000001ULL));
}

TEST(RuleCellsTest, RectangleBetweenTwoCornersInEitherOrder) {
  // Three by three: rows 1 and 2 entirely are cells 3 to 8, bits 5 to 0.
  EXPECT_EQ(cellsInRectangle(3, 3, {2, 2}, {1, 0}), 0b000111111);
  EXPECT_EQ(cellsInRectangle(3, 3, {1, 0}, {2, 2}), 0b000111111);
  EXPECT_EQ(cellsInRectangle(3, 3, {0, 2}, {2, 1}), 0b011011011);
  // Corners are {row, column}: cell (1, 1) of a 2 × 3 grid is cell 4, which is bit 6 − 1 − 4 = 1.
  EXPECT_EQ(cellsInRectangle(2, 3, {1, 1}, {1, 1}), 0b000010) << "a single cell";
  EXPECT_EQ(cellsInRectangle(1, 1, {0, 0}, {0, 0}), 1);
  // Row 0, columns 0 to 5 are clipped to columns 0 and 1, which are cells 0 and 1, bits 3 and 2.
  EXPECT_EQ(cellsInRectangle(2, 2, {0, 0}, {0, 5}), 0b1100) << "columns past the grid are ignored";
}

TEST(RuleCellsTest, ToggleFlipsOneCell) {
  // Cell (1, 1) is bit 1, worth 2, so 54 goes to 52 and back. Cell (1, 2) is bit 0, so 54 becomes
  // 55.
  EXPECT_EQ(toggleCell(54, 2, 3, {1, 1}), 52);
  EXPECT_EQ(toggleCell(52, 2, 3, {1, 1}), 54);
  EXPECT_EQ(toggleCell(54, 2, 3, {1, 2}), 55);
  EXPECT_EQ(toggleCell(0, 8, 8, {0, 0}), static_cast<std::int64_t>(0x8000000000000000ULL));
  EXPECT_EQ(toggleCell(54, 2, 3, {2, 0}), 54) << "a cell outside the grid changes nothing";
}

TEST(RuleCellsTest, AGridOutsideOneToEightDecodesToNoCells) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int rows;
    int columns;
  } grids[] = {{0, 1}, {1, 0}, {-3, -3}, {9, 1}, {1, 65}, {9, 9}, {kMax, kMax}, {kMin, 2}};
  for (const auto& grid : grids) {
    SCOPED_TRACE(testing::Message() << grid.rows << " x " << grid.columns);
    EXPECT_TRUE(decodeCells(-1, grid.rows, grid.columns).empty());
    EXPECT_EQ(encodeCells(std::vector<bool>(64, true), grid.rows, grid.columns), 0);
    EXPECT_EQ(cellsInRectangle(grid.rows, grid.columns, {kMin, kMin}, {kMax, kMax}), 0);
    EXPECT_EQ(toggleCell(5, grid.rows, grid.columns, {0, 0}), 5);
  }
  EXPECT_EQ(cellsInRectangle(2, 2, {kMin, kMin}, {kMax, kMax}), 0b1111)
      << "far corners cover the grid without walking to them";
}

TEST(RuleCellsTest, DescribesTheRuleByModeAndGrid) {
  struct Row {
    RuleMirror rule;
    std::string description;
  };
  const Row rows[] = {
      {{.column = 2, .row = 1, .mode = 0}, "3 x 2 Fixed position"},
      {{.column = 2, .row = 1, .mode = 1}, "3 x 2 Arranged"},
      {{.column = 7, .row = 0, .mode = 1}, "8 x 1 Arranged"},
      {{.column = 2, .row = 1, .mode = 2}, "Auto fullscreen"},
      {{.column = 2, .row = 1, .mode = 3}, "Unknown"},
      {{.column = 2, .row = 1, .mode = -1}, "Unknown"},
  };
  for (const auto& row : rows) EXPECT_EQ(ruleDescription(row.rule), row.description);
}

}  // namespace
}  // namespace tilora
