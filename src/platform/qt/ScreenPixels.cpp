/*
 * Converts points and rectangles through one screen: the screen's geometry().topLeft() is the same
 * position in both systems, and offsets from it are multiplied or divided by devicePixelRatio. For
 * a screen at (1920, 0) with ratio 2, root pixel (2020, 100) is logical (1970, 50).
 * Root-to-logical picks the screen by its area in root pixels, logical-to-root by Qt's own
 * screenAt.
 */
#include "platform/qt/ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>

namespace tilora {

namespace {

// The screen's area in root-window pixels.
QRectF rootArea(const QScreen& screen) {
  const QRect logical = screen.geometry();
  // The logical size scaled up from the same corner: 1280x720 at ratio 1.5 covers 1920x1080 root
  // pixels.
  return {QPointF(logical.topLeft()), QSizeF(logical.size()) * screen.devicePixelRatio()};
}

QPointF logicalOn(const QScreen& screen, Point root) {
  const QPointF origin = screen.geometry().topLeft();
  return origin + (QPointF(root.x, root.y) - origin) / screen.devicePixelRatio();
}

Point rootOn(const QScreen& screen, QPointF logical) {
  const QPointF origin = screen.geometry().topLeft();
  const QPointF root = origin + (logical - origin) * screen.devicePixelRatio();
  return {root.x(), root.y()};
}

// The screen that shows this logical point; the primary screen when none does.
const QScreen* showing(QPointF logical) {
  if (const QScreen* screen = QGuiApplication::screenAt(logical.toPoint())) return screen;
  return QGuiApplication::primaryScreen();
}

}  // namespace

QScreen* ScreenPixels::screenAt(Point root) {
  const QPointF point(root.x, root.y);
  for (QScreen* screen : QGuiApplication::screens()) {
    if (rootArea(*screen).contains(point)) return screen;
  }
  return QGuiApplication::primaryScreen();
}

QPointF ScreenPixels::toLogical(Point root) {
  const QScreen* screen = screenAt(root);
  // screen is null only when Qt has no primary screen; the point then passes unchanged.
  return screen ? logicalOn(*screen, root) : QPointF(root.x, root.y);
}

QRect ScreenPixels::toLogical(Rect root) {
  const QScreen* screen = screenAt({root.x + root.width / 2, root.y + root.height / 2});
  if (!screen) return QRectF(root.x, root.y, root.width, root.height).toAlignedRect();
  return QRectF(logicalOn(*screen, root.origin()), logicalOn(*screen, {root.maxX(), root.maxY()}))
      .toAlignedRect();
}

Point ScreenPixels::toRoot(QPointF logical) {
  const QScreen* screen = showing(logical);
  return screen ? rootOn(*screen, logical) : Point{logical.x(), logical.y()};
}

Rect ScreenPixels::toRoot(const QRect& logical) {
  const QRectF area(logical);
  const QScreen* screen = showing(area.center());
  if (!screen) return {area.x(), area.y(), area.width(), area.height()};
  const Point topLeft = rootOn(*screen, area.topLeft());
  const Point bottomRight = rootOn(*screen, area.bottomRight());
  // The size comes from the converted corners, so width and height scale by the same ratio as the
  // offset from the origin.
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// The rectangle is window-relative, so no screen origin is involved: each value is divided by
// ratio.
QRectF ScreenPixels::toWindowLogical(Rect rootInWindow, qreal ratio) {
  return {rootInWindow.x / ratio, rootInWindow.y / ratio, rootInWindow.width / ratio,
          rootInWindow.height / ratio};
}

}  // namespace tilora
