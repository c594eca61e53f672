#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/RuleCells.h"

namespace tilora {

// The editing of a rule's grid shared by the rule editor and the quick config
// panel: the mode, the grid size, the selected cells and the selection in
// progress. In "Fixed position" a start click and an end click select the
// rectangle between them, previewed while the pointer moves; in "Matrix
// arranged" each click flips one cell; "Auto fullscreen" is a 1 × 1 grid with
// its cell selected, and clicks do nothing.
//
// Bound to a stored rule (the rule editor), clicks and the instruction line go
// by the rule's stored mode and value, and a new grid size keeps the bits (they
// are read on the new grid, as the stored rule reads them). Unbound (the quick
// config panel), they go by the editor's own mode and value, and a new grid
// size chosen by the user clears the cells. Qt-free; main thread.
class RuleGridEditor {
 public:
  static constexpr const char* kArrangedInstruction =
      "Please click on the layout area\n(multiple areas can be set)";
  static constexpr const char* kEndInstruction = "Please click on the end position";
  static constexpr const char* kStartInstruction = "Please click on the start position";

  // The grid sizes users choose from: 1 to 8 columns and rows.
  static constexpr int kMaxSide = 8;

  std::int32_t mode() const { return mode_; }
  // Columns minus one; rows minus one.
  std::int32_t column() const { return column_; }
  std::int32_t row() const { return row_; }
  int columns() const { return column_ + 1; }
  int rows() const { return row_ + 1; }
  std::int64_t value() const { return value_; }
  // A start cell was clicked; the end cell is awaited.
  bool isValueEditing() const { return isValueEditing_; }
  // The cells previewed while the end cell is awaited.
  std::int64_t editingValue() const { return editingValue_; }
  const std::optional<GridCell>& startPoint() const { return startPoint_; }

  // Shows these values as they stand ("Auto fullscreen" as its 1 × 1 grid),
  // without the clearing a user's choice brings. The selection in progress is
  // left alone.
  void load(std::int32_t mode, std::int32_t column, std::int32_t row, std::int64_t value);
  // Binds the editor to the rule as stored: its mode and value.
  void setStoredRule(std::int32_t mode, std::int64_t value);
  bool isBoundToStoredRule() const { return stored_.has_value(); }

  // The user's choices. A new mode ends the selection in progress (the start
  // cell is kept) and clears the cells, "Auto fullscreen" selecting its one
  // cell. A new grid size clears the cells unless bound to a stored rule.
  void chooseMode(std::int32_t mode);
  void chooseColumn(std::int32_t column);
  void chooseRow(std::int32_t row);

  // A click on a cell, and the pointer entering one.
  void click(GridCell cell);
  void hover(GridCell cell);

  // The line above the pickers; empty for none.
  std::string instruction() const;
  // The flags to draw, row by row: the preview while a selection is in
  // progress, else the selected cells.
  std::vector<bool> shownCells() const;
  // The cell under a point of a grid drawn `width` × `height`; none outside it.
  std::optional<GridCell> cellAt(double x, double y, double width, double height) const;

 private:
  struct Stored {
    std::int32_t mode = 0;
    std::int64_t value = 0;
  };

  // What clicks and the instruction go by.
  std::int32_t basisMode() const { return stored_ ? stored_->mode : mode_; }
  std::int64_t basisValue() const { return stored_ ? stored_->value : value_; }
  void clickFixedPosition(GridCell cell);
  void gridChanged();

  std::int32_t mode_ = kFixedPositionMode;
  std::int32_t column_ = 0;
  std::int32_t row_ = 0;
  std::int64_t value_ = 0;
  bool isValueEditing_ = false;
  std::int64_t editingValue_ = 0;
  std::optional<GridCell> startPoint_;
  std::optional<Stored> stored_;
};

}  // namespace tilora
