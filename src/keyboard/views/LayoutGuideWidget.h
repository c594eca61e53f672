#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

#include "keyboard/layoutmode/LayoutGuideState.h"
#include "platform/qt/IconCache.h"
#include "platform/qt/OverlayWindow.h"

namespace tilora {

// Draws the layout guide's state over the covered area, in the widget's
// logical pixels: the dimming with the front-most window left clear, the
// blue outline, the centre picture on a plate, the window's working group
// under it, and the quick-config chip at the bottom. Repaints only when what
// it draws changed. Main thread only.
class LayoutGuideWidget : public OverlayWindow {
 public:
  static const QColor kOutlineBlue;

  LayoutGuideWidget(bool compositing, IconCache& icons, std::function<void()> chipClicked);

  void setState(const LayoutGuideState& state);

  // Where each part is, in logical pixels of the widget; empty when absent.
  QRectF maskArea() const;
  QRectF plateArea() const;
  QRectF groupArea() const;
  QRectF chipArea() const;
  QString chipText() const;
  QString groupText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void paintDimming(QPainter& painter) const;
  void paintOutline(QPainter& painter) const;
  void paintPicture(QPainter& painter);
  void paintGroup(QPainter& painter) const;
  void paintChip(QPainter& painter) const;
  // Where the windows below show through when there is no compositor: the
  // inside of the outline, less what is drawn on it.
  void updateHoles();
  const QPixmap& picture();

  IconCache& icons_;
  std::function<void()> chipClicked_;
  LayoutGuideState state_;
  // The pictures at the ratio they were made for, made on first use.
  std::optional<qreal> pictureRatio_;
  QPixmap pictures_[2];
};

}  // namespace tilora
