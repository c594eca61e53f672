/*
 * Checks how RuleGrid turns a list of cell indices into an int64 bit value and back. A grid
 * written {column, row} has column+1 columns and row+1 rows. Cell i takes bit cellCount-1-i, so
 * cell 0 holds the highest bit in use. Each table case runs in both directions, and later tests
 * show that cells, bits and grid sizes out of range are dropped.
 */
#include "store/RuleGrid.h"

#include <gtest/gtest.h>

#include <limits>

namespace tilora {
namespace {

struct EncodingCase {
  const char* name;
  RuleGrid grid;
  std::vector<int> cells;
  std::int64_t value;
};

class RuleGridEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(RuleGridEncodingTest, EncodesAndDecodesBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(c.grid.encode(c.cells), c.value);
  EXPECT_EQ(c.grid.selectedCells(c.value), c.cells);
}

std::vector<int> allCells(int n) {
  std::vector<int> cells;
  for (int i = 0; i < n; ++i) cells.push_back(i);
  return cells;
}

// Worked cases: with three columns and two rows there are six cells, so cells 0, 1 and 2 take bits
// 5, 4 and 3, giving 32 + 16 + 8 = 56, and cells 0, 1, 3 and 4 give 32 + 16 + 4 + 2 = 54. In the
// eight-by-eight grid all 64 bits set read as -1 in a signed int64, and cells 0 and 63 are the top
// and bottom bits. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleGridEncodingTest,
    ::testing::Values(EncodingCase{"OneByOneSelected", {0, 0}, {0}, 1},
                      EncodingCase{"OneByOneEmpty", {0, 0}, {}, 0},
                      EncodingCase{"TwoRowsThreeColumnsTopRow", {2, 1}, {0, 1, 2}, 56},
                      EncodingCase{"TwoRowsThreeColumnsLeftTwoByTwo", {2, 1}, {0, 1, 3, 4}, 54},
                      EncodingCase{"EightByEightAll", {7, 7}, allCells(64), -1},
                      EncodingCase{"EightByEightCorners",
                                   {7, 7},
                                   {0, 63},
                                   static_cast<std::int64_t>(0x8000000000000001ULL)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleGridTest, IgnoresBitsAndCellsOutsideTheGrid) {
  RuleGrid grid{1, 0};  // two cells
  // Bit 1 is cell 0 of the two; bits 2 and 3 lie past the grid and are dropped.
  EXPECT_EQ(grid.selectedCells(0b1110), (std::vector<int>{0}));
  // Cells -1, 2 and 5 are outside the two-cell grid, so only cell 0 is encoded, at bit 1.
  EXPECT_EQ(grid.encode({-1, 0, 2, 5}), 0b10);
  EXPECT_FALSE(grid.isSelected(-1, 2));
}

// Any stored column and row is safe to decode: a grid outside 1 to 8 columns
// and rows has no cells, whatever the value.
TEST(RuleGridTest, AGridOutsideOneToEightHasNoCells) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const RuleGrid grids[] = {{-1, 0}, {0, -1},   {8, 0},    {0, 8},       {8, 8},
                            {15, 3}, {kMax, 0}, {0, kMax}, {kMin, kMin}, {kMax, kMax}};
  for (const RuleGrid& grid : grids) {
    SCOPED_TRACE(testing::Message() << grid.column << " x " << grid.row);
    EXPECT_FALSE(grid.fits());
    EXPECT_EQ(grid.cellCount(), 0);
    EXPECT_TRUE(grid.selectedCells(-1).empty());
    EXPECT_FALSE(grid.isSelected(-1, 0));
    EXPECT_EQ(grid.encode({0, 1, 63}), 0);
  }
  EXPECT_TRUE((RuleGrid{7, 7}.fits()));
}

}  // namespace
}  // namespace tilora
