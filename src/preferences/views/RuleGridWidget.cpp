/*
 * Draws a rule's grid from a RuleGridEditor it does not own, and turns left clicks and pointer
 * entries into editor calls. The editor supplies the cells, their counts and the hit test; after
 * each call the widget repaints and runs the `onEdited` callback.
 */
#include "preferences/views/RuleGridWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace tilora {

namespace {

const QColor kSelected{0x0a, 0x84, 0xff};
const QColor kUnselected{0x8e, 0x8e, 0x93};
constexpr qreal kPreviewOpacity = 0.6;

}  // namespace

RuleGridWidget::RuleGridWidget(RuleGridEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  setFixedSize(kGridSize);
  // Without tracking, move events arrive only while a button is held, so plain hovering would
  // never reach the editor.
  setMouseTracking(true);
}

void RuleGridWidget::paintEvent(QPaintEvent*) {
  const auto cells = editor_.shownCells();
  const int columns = editor_.columns();
  const int rows = editor_.rows();
  // Nothing is drawn unless the editor's cells fill the grid exactly, which keeps the index below
  // in range.
  if (cells.empty() || cells.size() != static_cast<std::size_t>(columns * rows)) return;

  QPainter painter(this);
  const qreal cellWidth = qreal(width()) / columns;
  const qreal cellHeight = qreal(height()) / rows;
  const QColor border = palette().color(QPalette::Window);
  QColor selected = kSelected;
  if (editor_.isValueEditing()) selected.setAlphaF(kPreviewOpacity);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QRectF cell(c * cellWidth, r * cellHeight, cellWidth, cellHeight);
      painter.fillRect(cell, border);
      // Cells are row-major: with 4 columns and 3 rows in 240×135 each cell is 60×45, and row 1,
      // column 2 starts at (120, 45) and reads index 1 × 4 + 2 = 6.
      const bool isSelected = cells[static_cast<std::size_t>(r * columns + c)];
      painter.fillRect(cell.adjusted(1, 1, -1, -1), isSelected ? selected : kUnselected);
    }
  }
}

void RuleGridWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto cell = cellAt(event->position());
  if (!cell) return;
  editor_.click(*cell);
  // Recording the clicked cell keeps the next move inside it from counting as a hover.
  hovered_ = cell;
  edited();
}

void RuleGridWidget::mouseMoveEvent(QMouseEvent* event) {
  const auto cell = cellAt(event->position());
  if (!cell || cell == hovered_) return;
  hovered_ = cell;
  editor_.hover(*cell);
  edited();
}

void RuleGridWidget::leaveEvent(QEvent*) {
  // Forgetting the cell lets a return to the same cell count as a new entry.
  hovered_.reset();
}

std::optional<GridCell> RuleGridWidget::cellAt(QPointF point) const {
  return editor_.cellAt(point.x(), point.y(), width(), height());
}

void RuleGridWidget::edited() {
  update();
  if (edited_) edited_();
}

}  // namespace tilora
