#include "preferences/GuessGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace tilora {
namespace {

struct GuessCase {
  const char* name;
  Rect window;
  GuessedGrid grid;
};

class GuessGridTest : public ::testing::TestWithParam<GuessCase> {};

TEST_P(GuessGridTest, ProposesTheNearestGrid) {
  EXPECT_EQ(guessGrid(GetParam().window), GetParam().grid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuessGridTest,
    ::testing::Values(
        GuessCase{"FullScreenIsOneCell", {0, 0, 1, 1}, {0, 0, 1}},
        GuessCase{"TopRightQuarter", {0.5, 0, 0.5, 0.5}, {1, 1, 0b0100}},
        GuessCase{"LeftHalfIsTheLeftOfTwoColumns", {0, 0, 0.5, 1}, {1, 0, 0b10}},
        GuessCase{"MiddleThirdOfThree", {1.0 / 3, 0, 1.0 / 3, 1}, {2, 0, 0b010}},
        GuessCase{"NearlyAQuarterSnapsToIt", {0.02, 0.51, 0.47, 0.47}, {1, 1, 0b0010}},
        // Of 2 and 4 columns, equally good, the smaller wins.
        GuessCase{"CoincidingLinesSelectNoCell", {0.5, 0, 0.01, 1}, {1, 0, 0}},
        // The walk reaches one line past the grid: 9/8 is nearest 1.1, and the
        // cells beyond the grid are dropped.
        GuessCase{"PastTheRightEdgeStopsAtTheGrid", {0.5, 0, 0.6, 1}, {7, 0, 0b1111}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tilora
