/*
 * Holds one rule grid's mode, size and selected cells, along with the two-click selection in
 * progress for Fixed position. load and the choose methods set these fields. click and hover
 * change the value or the preview according to basisMode, which is the stored rule's mode once
 * setStoredRule has been called. Cell sets are bit values handled by the RuleCells helpers on a
 * grid of rows() × columns().
 */
#include "preferences/RuleGridEditor.h"

#include <cmath>

namespace tilora {

namespace {

bool isSide(std::int32_t side) {
  // Column and row hold a side minus one, so 0 to 7 stands for 1 to 8 cells.
  return side >= 0 && side < RuleGridEditor::kMaxSide;
}

}  // namespace

void RuleGridEditor::load(std::int32_t mode, std::int32_t column, std::int32_t row,
                          std::int64_t value) {
  mode_ = mode;
  const bool fullscreen = mode == kAutoFullscreenMode;
  column_ = fullscreen ? 0 : column;
  row_ = fullscreen ? 0 : row;
  // Auto fullscreen ignores the given size and value: it is 0, 0 with value 1, its single cell
  // selected.
  value_ = fullscreen ? 1 : value;
}

void RuleGridEditor::setStoredRule(std::int32_t mode, std::int64_t value) {
  stored_ = Stored{mode, value};
}

void RuleGridEditor::chooseMode(std::int32_t mode) {
  isValueEditing_ = false;
  mode_ = mode;
  if (mode == kAutoFullscreenMode) {
    column_ = 0;
    row_ = 0;
    value_ = 1;
  } else {
    // Other modes keep the grid size, and startPoint_ is not reset here.
    value_ = 0;
  }
}

void RuleGridEditor::chooseColumn(std::int32_t column) {
  column_ = column;
  gridChanged();
}

void RuleGridEditor::chooseRow(std::int32_t row) {
  row_ = row;
  gridChanged();
}

void RuleGridEditor::gridChanged() {
  // A bound editor keeps its bits; an unbound one, as in the quick panel, clears them.
  if (!stored_) value_ = 0;
}

void RuleGridEditor::click(GridCell cell) {
  if (mode_ == kAutoFullscreenMode) return;
  if (basisMode() != kFixedPositionMode) {
    // Matrix arranged flips the bit of the clicked cell.
    value_ = toggleCell(value_, rows(), columns(), cell);
    return;
  }
  clickFixedPosition(cell);
}

// The end click stores the preview; the start click previews its one cell,
// and on a 1 × 1 grid it is the end click too.
void RuleGridEditor::clickFixedPosition(GridCell cell) {
  if (isValueEditing_) {
    startPoint_.reset();
    isValueEditing_ = false;
    // The end click takes the preview built by the last hover; the clicked cell itself is not
    // used.
    value_ = editingValue_;
    return;
  }
  startPoint_ = cell;
  isValueEditing_ = true;
  editingValue_ = cellsInRectangle(rows(), columns(), cell, cell);
  if (row_ == 0 && column_ == 0) {
    startPoint_.reset();
    isValueEditing_ = false;
    editingValue_ = 1;
    value_ = 1;
  }
}

void RuleGridEditor::hover(GridCell cell) {
  if (mode_ == kAutoFullscreenMode || !isValueEditing_) return;
  if (basisMode() != kFixedPositionMode || !startPoint_) return;
  // The preview covers the rectangle from the start cell to the hovered one.
  editingValue_ = cellsInRectangle(rows(), columns(), *startPoint_, cell);
}

std::string RuleGridEditor::instruction() const {
  const std::int32_t mode = basisMode();
  if (mode == kArrangedMode && basisValue() == 0) return kArrangedInstruction;
  if (mode != kFixedPositionMode) return {};
  if (startPoint_) return kEndInstruction;
  if (basisValue() == 0) return kStartInstruction;
  return {};
}

std::vector<bool> RuleGridEditor::shownCells() const {
  return decodeCells(isValueEditing_ ? editingValue_ : value_, rows(), columns());
}

std::optional<GridCell> RuleGridEditor::cellAt(double x, double y, double width,
                                               double height) const {
  // A size outside 1 to 8 yields no cell, as does a zero-sized or negative drawing area.
  if (!isSide(column_) || !isSide(row_) || width <= 0 || height <= 0) return std::nullopt;
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  // For example, width 200, 4 columns and x 130 give floor(130 × 4 / 200) = 2, the third column;
  // the row index comes first.
  return GridCell{static_cast<int>(std::floor(y * rows() / height)),
                  static_cast<int>(std::floor(x * columns() / width))};
}

}  // namespace tilora
