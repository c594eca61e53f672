#pragma once

#include <QMenu>
#include <QVariantAnimation>
#include <memory>
#include <optional>

#include "platform/Compositor.h"
#include "platform/qt/IconCache.h"
#include "platform/qt/OverlayWindow.h"
#include "workinggroup/KnownApps.h"
#include "workinggroup/WorkingGroupPanelContent.h"
#include "workinggroup/WorkingGroupPanelLayout.h"
#include "workinggroup/WorkingGroupPanelView.h"

namespace tilora {

// The switching panel: a layer over the whole screen holding one row per
// group shown, with the "Number of groups" menu in its top-left corner. The
// rows are painted from the store's state, not built from widgets, so that a
// state change on the key path costs a relayout and a repaint only. Pointer
// hover over a tile is reported to the store; clicks pick a window, remove
// one from its group, open the add menu or dismiss the panel; the wheel
// scrolls the row under the pointer.
//
// Where a compositor runs, the rows glide to their new places over 0.05 s
// when the selection moves to another row or scrolls its row; without one
// they are drawn there at once.
class WorkingGroupPanelWindow : public OverlayWindow, public WorkingGroupPanelView {
 public:
  static constexpr int kRowMotionMilliseconds = 50;

  WorkingGroupPanelWindow(Rect frame, Links links, Compositor& compositor);
  ~WorkingGroupPanelWindow() override;

  // The program's panels, translucent while this compositor runs.
  static Factory factory(Compositor& compositor);

  void setFrame(Rect frame) override;
  double contentWidth() const override;
  void show() override;
  void hide() override;
  // Nothing more to do: showing fades the panel in where a compositor runs,
  // and a panel already shown (a digit key switching groups) does not fade.
  void fadeIn(double) override {}
  // Nothing to do: overlays never take focus and the keys reach the program
  // through its keyboard grab while the panel is up.
  void activateApplication() override {}
  void stateChanged(const WorkingGroupState& state) override;

  // The menus, for the tests: the group count, and the last add menu opened
  // (null before the first).
  QMenu& countMenu() { return countMenu_; }
  QMenu* addMenu() { return addMenu_.get(); }
  // Where the "Number of groups" label sits, in the panel's coordinates.
  QRect countLabelRect() const;
  // Where the rows are drawn now, and where they are going.
  const WorkingGroupPanelLayout& layout() const { return layout_; }
  const WorkingGroupPanelLayout& finalLayout() const { return final_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void relayout(bool glide = false);
  void moveRows(double progress);
  void hoverAt(QPointF point);
  void setHovered(std::optional<Uuid> id);
  void clickAt(QPointF point);
  void openAddMenu(int position, const Rect& tile);
  void openCountMenu();
  void fillCountMenu();
  QString countLabel() const;

  Links links_;
  Compositor& compositor_;
  CompositorHandlerId compositorChanges_;
  IconCache icons_;
  KnownApps apps_;
  WorkingGroupPanelContent content_;
  PanelScrollOffsets scroll_;
  // The rows glide from `from_` to `final_`; `layout_` is where they are drawn.
  WorkingGroupPanelLayout from_;
  WorkingGroupPanelLayout final_;
  WorkingGroupPanelLayout layout_;
  QVariantAnimation rowMotion_;
  std::optional<Uuid> hovered_;
  QMenu countMenu_;
  std::unique_ptr<QMenu> addMenu_;
};

}  // namespace tilora
