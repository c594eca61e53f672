/*
 * Tests of LayoutMode's numeric id and title for each case, and of equality for modes and layout
 * results. A custom mode wraps a LayoutResult, and two of them are equal only when the whole
 * result matches, its per-result id included.
 */
#include "layout/LayoutMode.h"

#include <gtest/gtest.h>

namespace tilora {
namespace {

using Case = LayoutMode::Case;

TEST(LayoutModeTest, IdentitiesAndTitlesOfEveryCase) {
  struct Row {
    LayoutMode mode;
    int id;
    std::string_view title;
  };
  // Ids are not in declaration order: center is 11 and the move cases 12 to 15. The move cases
  // share the title "Custom" with a custom mode but keep their own ids.
  const Row rows[] = {
      {LayoutMode(LayoutResult{}), 99, "Custom"},
      {Case::fullscreen, 0, "Fullscreen"},
      {Case::maximum, 1, "Maximum"},
      {Case::center, 11, "Center"},
      {Case::topHalf, 2, "Top-Half"},
      {Case::leftHalf, 3, "Left-Half"},
      {Case::rightHalf, 4, "Right-Half"},
      {Case::bottomHalf, 5, "Bottom-Half"},
      {Case::topLeft, 6, "Top-Left"},
      {Case::topRight, 7, "Top-Right"},
      {Case::bottomLeft, 8, "Bottom-Left"},
      {Case::bottomRight, 9, "Bottom-Right"},
      {Case::moveToOtherScreen, 10, "Move to another monitor"},
      {Case::moveLeft, 12, "Custom"},
      {Case::moveRight, 13, "Custom"},
      {Case::moveUp, 14, "Custom"},
      {Case::moveDown, 15, "Custom"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(row.mode.id(), row.id);
    EXPECT_EQ(row.mode.title(), row.title);
  }
}

// Two framed results with the same frame still differ by id, and changing only originLayoutID is
// also enough to make them unequal.
TEST(LayoutModeTest, CustomModesAreEqualOnlyWithEqualResults) {
  const LayoutResult result = LayoutResult::framed({0, 25, 720, 875});
  LayoutResult sameFrameNewId = LayoutResult::framed({0, 25, 720, 875});
  LayoutResult otherOrigin = result;
  otherOrigin.originLayoutID = RecordId("store", Entity::layout, 4);

  EXPECT_EQ(LayoutMode(result), LayoutMode(result));
  EXPECT_NE(LayoutMode(result), LayoutMode(sameFrameNewId)) << "the identities differ";
  EXPECT_NE(LayoutMode(result), LayoutMode(otherOrigin));
  EXPECT_NE(LayoutMode(result), LayoutMode(Case::maximum));
  EXPECT_EQ(LayoutMode(Case::center), LayoutMode(Case::center));
  EXPECT_NE(LayoutMode(Case::moveLeft), LayoutMode(Case::moveRight)) << "same title, other case";
}

// framed gives each call a fresh id, a copy compares equal until any field such as isFullscreen
// changes, and the comparison covers more than the id.
TEST(LayoutResultTest, EveryResultHasItsOwnIdentity) {
  const LayoutResult a = LayoutResult::framed({1, 2, 3, 4});
  const LayoutResult b = LayoutResult::framed({1, 2, 3, 4});
  EXPECT_NE(a.id, b.id);
  EXPECT_NE(a, b);
  LayoutResult copy = a;
  EXPECT_EQ(copy, a);
  copy.isFullscreen = true;
  EXPECT_NE(copy, a);
}

}  // namespace
}  // namespace tilora
