/*
 * Tests for the pure layout geometry: layoutResultForMode turns a mode, the window's current frame
 * and its screen's visible frame into a target frame, and ruleArea with layoutResultForRule place
 * a rule's grid cells on a screen. A ScreenSnapshot supplies the connected screens' names and
 * visible frames plus a tracked screen count, which moving to another screen needs. The numbers
 * all come from a 1440 × 875 usable area starting 25 points down, and a 1920 × 1080 screen to its
 * right for the cases that need two screens.
 */
#include "layout/LayoutGeometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tilora {
namespace {

using Case = LayoutMode::Case;

// A 1440 × 875 usable area under a 25-point bar.
constexpr Rect kVisible{0, 25, 1440, 875};
constexpr Rect kWindow{100, 100, 400, 300};

// The second value is the tracked screen count; later cases show that moving to another screen
// needs it to be above one.
const ScreenSnapshot kOneScreen{{{"Built-in Display", kVisible}}, 1};

struct ModeCase {
  const char* name;
  LayoutMode mode;
  Rect current;
  Rect expected;
  bool fullscreen = false;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class LayoutResultForModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(LayoutResultForModeTest, TargetsTheExpectedFrame) {
  const auto& c = GetParam();
  const auto result = layoutResultForMode(c.mode, c.current, kVisible, kOneScreen);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->frame(), c.expected);
  EXPECT_EQ(result->isFullscreen, c.fullscreen);
  // Results computed from a built-in mode never carry the identity of a stored layout.
  EXPECT_EQ(result->originLayoutID, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LayoutResultForModeTest,
    ::testing::Values(
        ModeCase{"Fullscreen", Case::fullscreen, kWindow, kWindow, true},
        ModeCase{"Maximum", Case::maximum, kWindow, kVisible},
        ModeCase{"Center", Case::center, kWindow, {360, 243.75, 720, 437.5}},
        ModeCase{"TopHalf", Case::topHalf, kWindow, {0, 25, 1440, 437.5}},
        ModeCase{"BottomHalf", Case::bottomHalf, kWindow, {0, 462.5, 1440, 437.5}},
        ModeCase{"LeftHalf", Case::leftHalf, kWindow, {0, 25, 720, 875}},
        ModeCase{"RightHalf", Case::rightHalf, kWindow, {720, 25, 720, 875}},
        ModeCase{"TopLeft", Case::topLeft, kWindow, {0, 25, 720, 437.5}},
        ModeCase{"TopRight", Case::topRight, kWindow, {720, 25, 720, 437.5}},
        ModeCase{"BottomLeft", Case::bottomLeft, kWindow, {0, 462.5, 720, 437.5}},
        ModeCase{"BottomRight", Case::bottomRight, kWindow, {720, 462.5, 720, 437.5}},
        ModeCase{"MoveLeft", Case::moveLeft, kWindow, {90, 100, 400, 300}},
        ModeCase{"MoveRight", Case::moveRight, kWindow, {110, 100, 400, 300}},
        ModeCase{"MoveUp", Case::moveUp, kWindow, {100, 90, 400, 300}},
        ModeCase{"MoveDown", Case::moveDown, kWindow, {100, 110, 400, 300}},
        // Past the right edge the move goes on; applying the frame pulls it back.
        ModeCase{
            "MoveRightPastTheEdge", Case::moveRight, {1100, 25, 340, 875}, {1110, 25, 340, 875}},
        // The size is held to the visible frame, the origin is not.
        ModeCase{
            "MoveDownClampsTheSize", Case::moveDown, {-50, 0, 2000, 1000}, {-50, 10, 1440, 875}},
        ModeCase{"FullscreenClampsTheSize",
                 Case::fullscreen,
                 {0, 0, 1600, 900},
                 {0, 0, 1440, 875},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A custom mode returns its own result, keeping its id and originLayoutID; only the width over
// 1440 is cut, and the origin and the 500 height stay.
TEST(LayoutResultForModeTest, CustomModeKeepsItsResultButNotAnOversizedFrame) {
  LayoutResult custom = LayoutResult::framed({30, 40, 2000, 500});
  custom.originLayoutID = RecordId("store", Entity::layout, 7);

  const auto result = layoutResultForMode(LayoutMode(custom), kWindow, kVisible, kOneScreen);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->id, custom.id);
  EXPECT_EQ(result->originLayoutID, custom.originLayoutID);
  EXPECT_EQ(result->frame(), (Rect{30, 40, 1440, 500}));
}

// Two computations of the same mode give two different ids, so a result id never names a mode.
TEST(LayoutResultForModeTest, EveryComputedResultIsNew) {
  const auto first = layoutResultForMode(Case::maximum, kWindow, kVisible, kOneScreen);
  const auto second = layoutResultForMode(Case::maximum, kWindow, kVisible, kOneScreen);
  EXPECT_NE(first->id, second->id);
}

// The built-in display, and a larger one to its right.
constexpr Rect kSecond{1440, 0, 1920, 1080};
const ScreenSnapshot kTwoScreens{{{"Built-in Display", kVisible}, {"DELL U2720Q", kSecond}}, 2};

// The visible frame passed in selects the current screen, and the next screen after the last one
// is the first.
TEST(MoveToOtherScreenTest, KeepsTheRelativePlaceOnTheNextScreenWrappingToTheFirst) {
  struct Row {
    const char* name;
    Rect current;
    Rect visible;
    Rect expected;
  };
  // From the second screen, (1920 − 1440) / 1920 = 0.25 across and 270 / 1080 = 0.25 down become
  // 360 and 25 + 0.25 × 875 = 243.75 on the first. In the last row the 1.25-wide frame is cut to
  // 1440 wide, yet its x stays at 360.
  const Row rows[] = {
      {"FromTheSecondToTheFirst", {1920, 270, 960, 540}, kSecond, {360, 243.75, 720, 437.5}},
      {"FromTheFirstToTheSecond", {360, 243.75, 720, 437.5}, kVisible, {1920, 270, 960, 540}},
      {"ShrunkToTheSmallerScreen", {1440, 0, 2400, 1350}, kSecond, kVisible},
      {"OffsetKeptWhenShrunk", {1920, 540, 2400, 540}, kSecond, {360, 462.5, 1440, 437.5}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result =
        layoutResultForMode(Case::moveToOtherScreen, row.current, row.visible, kTwoScreens);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->frame(), row.expected);
    EXPECT_FALSE(result->isFullscreen);
  }
}

// There is no result with only one screen, when the tracked count is 1 although two screens are
// listed, or when the visible frame matches no screen.
TEST(MoveToOtherScreenTest, NoneWithoutASecondScreenOrAKnownCurrentScreen) {
  const Rect window{100, 100, 400, 300};
  EXPECT_FALSE(layoutResultForMode(Case::moveToOtherScreen, window, kVisible, kOneScreen));
  EXPECT_FALSE(
      layoutResultForMode(Case::moveToOtherScreen, window, kVisible, {kTwoScreens.screens, 1}))
      << "the observation layer tracks one screen only";
  EXPECT_FALSE(layoutResultForMode(Case::moveToOtherScreen, window, {0, 0, 1440, 900}, kTwoScreens))
      << "no screen has this visible frame";
}

// Two rows of three columns; cells 0, 1, 3 and 4 (the left two thirds).
RuleMirror gridRule(std::int32_t mode, std::int64_t value, std::string monitors = "") {
  // Column and row hold last indices, so 2 and 1 mean three columns and two rows. Cell bits run
  // from the most significant used bit, so 0b110110 selects cells 0, 1, 3 and 4.
  return {.column = 2, .row = 1, .mode = mode, .value = value, .monitors = std::move(monitors)};
}

TEST(RuleAreaTest, FixedPositionSpansTheSelection) {
  // In mode 0 the area is the bounding box of the selection for every index. With 0b000011, cells
  // 4 and 5 give the right two thirds of the bottom row.
  const auto rule = gridRule(0, 0b110110);
  for (std::size_t index : {0u, 1u, 5u}) {
    EXPECT_EQ(ruleArea(index, rule), (Rect{0, 0, 2.0 / 3, 1})) << index;
  }
  // From the first selected cell to the last, whatever lies between.
  EXPECT_EQ(ruleArea(0, gridRule(0, 0b000011)), (Rect{1.0 / 3, 0.5, 2.0 / 3, 0.5}));
}

TEST(RuleAreaTest, MatrixVisitsTheSelectedCellsRowByRowAndWrapsAround) {
  // In mode 1 the index picks the selected cells in row order, modulo their count, so index 4 of
  // four cells is the first cell again. A single selected cell (bit 0, cell 5, bottom right)
  // answers every index.
  const auto rule = gridRule(1, 0b110110);
  const Rect topLeft{0, 0, 1.0 / 3, 0.5};
  const Rect topMiddle{1.0 / 3, 0, 1.0 / 3, 0.5};
  const Rect bottomLeft{0, 0.5, 1.0 / 3, 0.5};
  const Rect bottomMiddle{1.0 / 3, 0.5, 1.0 / 3, 0.5};
  const Rect expected[] = {topLeft, topMiddle, bottomLeft, bottomMiddle, topLeft};
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    EXPECT_EQ(ruleArea(index, rule), expected[index]) << index;
  }
  const auto single = gridRule(1, 0b000001);
  for (std::size_t index : {0u, 1u, 7u}) {
    EXPECT_EQ(ruleArea(index, single), (Rect{2.0 / 3, 0.5, 1.0 / 3, 0.5})) << index;
  }
}

TEST(RuleAreaTest, NoneForEmptySelectionsOtherModesAndOversizedGrids) {
  EXPECT_FALSE(ruleArea(0, gridRule(0, 0)));
  EXPECT_FALSE(ruleArea(0, gridRule(1, 0)));
  EXPECT_FALSE(ruleArea(0, gridRule(2, 0b110110))) << "full screen has no area";
  EXPECT_FALSE(ruleArea(0, gridRule(3, 0b110110)));
  // A column value of 8 means nine columns, which is past the eight-column limit, so even an
  // all-set value gives nothing. A full 8 × 8 grid still answers index 63.
  EXPECT_FALSE(ruleArea(0, {.column = 8, .row = 7, .mode = 1, .value = -1}));
  EXPECT_TRUE(ruleArea(63, {.column = 7, .row = 7, .mode = 1, .value = -1}));
}

// Screen choice is an exact name match first, else the window's screen, else the first screen. Two
// thirds of the 1920-wide second screen is 1280, and on the first screen it is 960 wide by 875
// high.
TEST(LayoutResultForRuleTest, PlacesTheAreaOnTheNamedScreenElseTheWindowsElseTheFirst) {
  const Rect windowScreen = kSecond;
  struct Row {
    const char* name;
    std::string monitors;
    std::optional<Rect> windowScreen;
    Rect expected;
  };
  const Row rows[] = {
      {"NamedScreen", "DELL U2720Q", std::nullopt, {1440, 0, 1280, 1080}},
      {"NamedScreenOverTheWindows", "Built-in Display", windowScreen, {0, 25, 960, 875}},
      {"NameNotConnected", "LG UltraFine", windowScreen, {1440, 0, 1280, 1080}},
      {"NameOnlyPartlyEqual", "DELL", windowScreen, {1440, 0, 1280, 1080}},
      {"NoNameNoWindowScreen", "", std::nullopt, {0, 25, 960, 875}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result =
        layoutResultForRule(kTwoScreens, row.windowScreen, 0, gridRule(0, 0b110110, row.monitors));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->frame(), row.expected);
    EXPECT_FALSE(result->isFullscreen);
    EXPECT_EQ(result->originLayoutID, std::nullopt);
  }
}

// Mode 2 needs no selected cells, and index 3 makes no difference, but it does need at least one
// screen. Mode 1 with no cells and the unknown mode 5 give nothing.
TEST(LayoutResultForRuleTest, AutoFullscreenNeedsNoCellsButAScreen) {
  const auto result = layoutResultForRule(kTwoScreens, std::nullopt, 3, gridRule(2, 0));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->isFullscreen);

  EXPECT_FALSE(layoutResultForRule({}, std::nullopt, 0, gridRule(2, 0)));
  EXPECT_FALSE(layoutResultForRule({}, std::nullopt, 0, gridRule(0, 0b110110)));
  EXPECT_FALSE(layoutResultForRule(kTwoScreens, kVisible, 0, gridRule(1, 0)));
  EXPECT_FALSE(layoutResultForRule(kTwoScreens, kVisible, 0, gridRule(5, 0b110110)));
}

TEST(LayoutResultForRuleTest, MatrixIndexPicksTheArea) {
  const auto rule = gridRule(1, 0b110110);
  // A third of 1440 is 480 and half of 875 is 437.5; index 2 is the bottom-left cell, at 25 +
  // 437.5 = 462.5.
  const Rect expected[] = {{0, 25, 480, 437.5}, {480, 25, 480, 437.5}, {0, 462.5, 480, 437.5}};
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    EXPECT_EQ(layoutResultForRule(kOneScreen, kVisible, index, rule)->frame(), expected[index]);
  }
}

}  // namespace
}  // namespace tilora
