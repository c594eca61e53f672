/*
 * Tests RuleGridEditor, the cell grid that both rule panels edit. load sets the mode, the grid
 * size minus one on each axis, and the cell bits. In fixed position a click starts a rectangle,
 * hover previews it and a second click stores it; arranged mode toggles single cells, and auto
 * fullscreen holds one cell. instruction() names the step expected next, and setStoredRule binds
 * the editor to a stored rule's mode and value.
 */
#include "preferences/RuleGridEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tilora {
namespace {

using Step = std::function<void(RuleGridEditor&)>;

// Each helper wraps one editor call as a step, so a case lists its user actions in order.
Step load(std::int32_t mode, std::int32_t column, std::int32_t row, std::int64_t value) {
  return [=](RuleGridEditor& e) { e.load(mode, column, row, value); };
}
Step click(int row, int column) {
  return [=](RuleGridEditor& e) { e.click({row, column}); };
}
Step hover(int row, int column) {
  return [=](RuleGridEditor& e) { e.hover({row, column}); };
}
Step chooseMode(std::int32_t mode) {
  return [=](RuleGridEditor& e) { e.chooseMode(mode); };
}
Step chooseColumn(std::int32_t column) {
  return [=](RuleGridEditor& e) { e.chooseColumn(column); };
}
Step chooseRow(std::int32_t row) {
  return [=](RuleGridEditor& e) { e.chooseRow(row); };
}

struct EditCase {
  const char* name;
  std::vector<Step> steps;
  std::int64_t value;
  // True between a rectangle's start click and its end click.
  bool isValueEditing;
  std::string instruction;
};

class RuleGridEditingTest : public ::testing::TestWithParam<EditCase> {};

// The quick config panel's way: the editor goes by its own mode and value.
TEST_P(RuleGridEditingTest, EndsWithTheseCellsAndThisLine) {
  const auto& c = GetParam();
  RuleGridEditor editor;
  for (const auto& step : c.steps) step(editor);
  EXPECT_EQ(editor.value(), c.value);
  EXPECT_EQ(editor.isValueEditing(), c.isValueEditing);
  EXPECT_EQ(editor.instruction(), c.instruction);
}

constexpr auto kFixed = kFixedPositionMode;
constexpr auto kArranged = kArrangedMode;
constexpr auto kFull = kAutoFullscreenMode;

// Bit 0 is the bottom-right cell, and bits count back in row-major order. The centre cell (1, 1)
// of 3 x 3 is cell 4 of 9, so its bit is 9 - 1 - 4 = 4, giving 0b000010000, and a whole 3 x 3
// rectangle sets all nine bits. On a 1 x 1 grid the start click is also the end. Auto fullscreen
// keeps its one cell at value 1, whatever is clicked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleGridEditingTest,
    ::testing::Values(
        EditCase{"EmptyFixedAsksForTheStart",
                 {load(kFixed, 2, 2, 0)},
                 0,
                 false,
                 RuleGridEditor::kStartInstruction},
        EditCase{"StartClickAsksForTheEnd",
                 {load(kFixed, 2, 2, 0), click(1, 1)},
                 0,
                 true,
                 RuleGridEditor::kEndInstruction},
        EditCase{"SameCellTwiceIsThatCell",
                 {load(kFixed, 2, 2, 0), click(1, 1), click(1, 1)},
                 0b000010000,
                 false,
                 ""},
        // The end click stores the preview of the cell under the pointer.
        EditCase{"BottomRightThenTopLeftIsTheWholeRectangle",
                 {load(kFixed, 2, 2, 0), click(2, 2), hover(0, 0), click(0, 0)},
                 0b111111111,
                 false,
                 ""},
        EditCase{"HoverPreviewsWithoutStoring",
                 {load(kFixed, 1, 1, 0), click(0, 0), hover(1, 1)},
                 0,
                 true,
                 RuleGridEditor::kEndInstruction},
        EditCase{
            "HoverWithoutAStartDoesNothing", {load(kFixed, 1, 1, 8), hover(1, 1)}, 8, false, ""},
        EditCase{"OneByOneTakesOneClick", {load(kFixed, 0, 0, 0), click(0, 0)}, 1, false, ""},
        EditCase{"ArrangedTogglesEachCell",
                 {load(kArranged, 1, 1, 0), click(0, 0), click(1, 1)},
                 0b1001,
                 false,
                 ""},
        EditCase{"ArrangedClearedAsksForAreasAgain",
                 {load(kArranged, 1, 1, 0b1000), click(0, 0)},
                 0,
                 false,
                 RuleGridEditor::kArrangedInstruction},
        EditCase{"FullscreenIgnoresClicks", {load(kFull, 3, 3, 0), click(0, 0)}, 1, false, ""},
        EditCase{"ChoosingFullscreenSelectsItsCell",
                 {load(kFixed, 2, 1, 6), chooseMode(kFull)},
                 1,
                 false,
                 ""},
        EditCase{"ChoosingAModeClearsTheCellsAndTheSelection",
                 {load(kFixed, 2, 2, 0), click(0, 0), chooseMode(kArranged)},
                 0,
                 false,
                 RuleGridEditor::kArrangedInstruction},
        // The proposal survives loading, a user's grid change clears it.
        EditCase{"ColumnChangeAfterAProposalClearsTheCells",
                 {load(kFixed, 1, 0, 0b10), chooseColumn(2)},
                 0,
                 false,
                 RuleGridEditor::kStartInstruction},
        EditCase{"RowChangeClearsTheCells",
                 {load(kFixed, 1, 1, 0b1100), chooseRow(0)},
                 0,
                 false,
                 RuleGridEditor::kStartInstruction}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleGridEditorTest, ChoosingFullscreenShowsOneSelectedCell) {
  RuleGridEditor editor;
  editor.load(kFixed, 3, 2, 0);
  editor.chooseMode(kFull);
  EXPECT_EQ(editor.column(), 0);
  EXPECT_EQ(editor.row(), 0);
  // Auto fullscreen shrinks the grid to 1 x 1, so exactly one cell is shown, selected.
  EXPECT_EQ(editor.shownCells(), std::vector<bool>{true});
}

TEST(RuleGridEditorTest, ShowsThePreviewWhileEditing) {
  RuleGridEditor editor;
  editor.load(kFixed, 1, 1, 0b0001);
  editor.click({0, 0});
  editor.hover({0, 1});
  // After a start at the top-left, hovering the top-right cell previews the top row, bits 3 and 2.
  // The stored bottom-right cell is not shown meanwhile.
  EXPECT_EQ(editor.editingValue(), 0b1100);
  EXPECT_EQ(editor.startPoint(), (GridCell{0, 0}));
  EXPECT_EQ(editor.shownCells(), (std::vector<bool>{true, true, false, false}));
  editor.click({0, 1});
  // The end click stores the preview, so what is shown stays the same while the start point is
  // cleared.
  EXPECT_EQ(editor.shownCells(), (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(editor.startPoint());
}

// The rule editor's way: clicks and the line follow the stored rule, and a new
// grid size reads the same bits on the new grid.
TEST(RuleGridEditorTest, BoundToAStoredRuleGoesByItsModeAndKeepsTheBits) {
  RuleGridEditor editor;
  editor.load(kFixed, 1, 1, 1);
  editor.setStoredRule(kFixed, 1);
  // Bound to a stored rule, a new size keeps the value's bits. The unbound proposal's grid change
  // clears them instead.
  editor.chooseColumn(2);
  editor.chooseRow(2);
  EXPECT_EQ(editor.value(), 1) << "the bottom-right cell of 3 x 3";
  EXPECT_EQ(editor.shownCells().back(), true);

  editor.chooseMode(kArranged);  // not stored yet: clicks still select a rectangle
  // The instruction and the click handling follow the stored mode, not the chosen one. With fixed
  // position stored, a click still starts a rectangle.
  editor.setStoredRule(kFixed, 0);
  EXPECT_EQ(editor.instruction(), RuleGridEditor::kStartInstruction);
  editor.click({0, 0});
  EXPECT_TRUE(editor.isValueEditing());

  editor.setStoredRule(kArranged, 0);
  EXPECT_EQ(editor.instruction(), RuleGridEditor::kArrangedInstruction);
  // Once the stored arranged rule has cells set, no instruction is shown.
  editor.setStoredRule(kArranged, 5);
  EXPECT_EQ(editor.instruction(), "");
}

TEST(RuleGridEditorTest, FindsTheCellUnderAPoint) {
  RuleGridEditor editor;
  editor.load(kFixed, 3, 1, 0);  // 4 columns of 60, 2 rows of 67.5
  // cellAt takes x, y, width and height and answers row, then column. A point on a border falls in
  // the cell after it, and an x equal to the width is already outside.
  EXPECT_EQ(editor.cellAt(0, 0, 240, 135), (GridCell{0, 0}));
  EXPECT_EQ(editor.cellAt(239.9, 134.9, 240, 135), (GridCell{1, 3}));
  EXPECT_EQ(editor.cellAt(60, 67.5, 240, 135), (GridCell{1, 1}));
  EXPECT_FALSE(editor.cellAt(240, 10, 240, 135));
  EXPECT_FALSE(editor.cellAt(-1, 10, 240, 135));
  editor.load(kFixed, 40, 0, 0);
  EXPECT_FALSE(editor.cellAt(10, 10, 240, 135)) << "a stored grid beyond 8 columns has no cells";
}

}  // namespace
}  // namespace tilora
