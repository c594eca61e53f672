#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "preferences/RuleGridEditor.h"

namespace tilora {

// The miniature grid of a rule: the editor's rows and columns filling the
// widget, selected cells blue (lighter while a selection is in progress),
// the others grey, each with a 1-point border in the window's colour. Clicks
// and the pointer entering a cell go to the editor; `onEdited` is told after
// each. Main thread.
class RuleGridWidget : public QWidget {
 public:
  static constexpr QSize kGridSize{240, 135};

  explicit RuleGridWidget(RuleGridEditor& editor, QWidget* parent = nullptr);

  // Called after a click or a hover reached the editor.
  void onEdited(std::function<void()> edited) { edited_ = std::move(edited); }

  QSize sizeHint() const override { return kGridSize; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  std::optional<GridCell> cellAt(QPointF point) const;
  void edited();

  RuleGridEditor& editor_;
  std::function<void()> edited_;
  // The cell under the pointer, so that only entering a cell counts.
  std::optional<GridCell> hovered_;
};

}  // namespace tilora
