#include "platform/qt/PaintedSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace tilora {

namespace {

// Each drawing works in a 24 × 24 box, scaled to the pixmap.
using Drawing = std::function<void(QPainter&)>;

void questionmarkSquare(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
  QPainterPath hook;
  hook.moveTo(9, 9.5);
  hook.cubicTo(9, 6.5, 15, 6.5, 15, 9.5);
  hook.cubicTo(15, 12, 12, 12, 12, 14.5);
  p.drawPath(hook);
  p.drawPoint(QPointF(12, 17.5));
}

void minusCircle(QPainter& p) {
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
}

void plus(QPainter& p) {
  p.drawLine(QPointF(12, 5), QPointF(12, 19));
  p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void plusSquare(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
  p.drawLine(QPointF(12, 8), QPointF(12, 16));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
}

// A chevron pointing down, turned by `degrees`.
Drawing chevron(qreal degrees) {
  return [degrees](QPainter& p) {
    p.translate(12, 12);
    p.rotate(degrees);
    p.drawPolyline(QPolygonF({QPointF(-6, -3), QPointF(0, 3), QPointF(6, -3)}));
  };
}

// A window with a title bar: the generic application.
void application(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
  p.drawLine(QPointF(3, 8.5), QPointF(21, 8.5));
}

const std::map<std::string_view, Drawing>& drawings() {
  static const std::map<std::string_view, Drawing> table{
      {"questionmark.square", questionmarkSquare},
      {"minus.circle", minusCircle},
      {"plus", plus},
      {"plus.square", plusSquare},
      {"chevron.down", chevron(0)},
      {"chevron.left", chevron(90)},
      {"chevron.up", chevron(180)},
      {"chevron.right", chevron(270)},
      {"app", application},
  };
  return table;
}

}  // namespace

QPixmap PaintedSymbols::paint(std::string_view name, int side, QColor colour, qreal ratio) {
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(side / 24.0, side / 24.0);
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const auto found = drawings().find(name);
  (found != drawings().end() ? found->second : drawings().at("questionmark.square"))(painter);
  return pixmap;
}

}  // namespace tilora
