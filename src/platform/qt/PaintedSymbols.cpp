#include "platform/qt/PaintedSymbols.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>
#include <utility>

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

void plusCircle(QPainter& p) {
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
  p.drawLine(QPointF(12, 8), QPointF(12, 16));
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

// Three sliders, each a line with its knob at a different place.
void sliders(QPainter& p) {
  for (auto [y, knob] : {std::pair{6.0, 15.0}, {12.0, 8.0}, {18.0, 13.0}}) {
    p.drawLine(QPointF(3, y), QPointF(21, y));
    p.drawEllipse(QPointF(knob, y), 2, 2);
  }
}

// The looped command sign.
void command(QPainter& p) {
  QPainterPath path;
  path.addRect(QRectF(9, 9, 6, 6));
  for (auto [x, y] : {std::pair{9.0, 9.0}, {15.0, 9.0}, {9.0, 15.0}, {15.0, 15.0}}) {
    path.addEllipse(QPointF(x + (x < 12 ? -2.5 : 2.5), y + (y < 12 ? -2.5 : 2.5)), 2.5, 2.5);
  }
  p.drawPath(path);
}

// Four columns of three filled cells.
void grid(QPainter& p) {
  p.setBrush(p.pen().color());
  p.setPen(Qt::NoPen);
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) {
      p.drawRoundedRect(QRectF(3 + column * 4.75, 5 + row * 5, 3.5, 3.8), 0.8, 0.8);
    }
  }
}

// A screen whose left half is filled, with an arrow pointing left.
void leftHalf(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
  p.fillRect(QRectF(5, 6, 6.5, 12), p.pen().color());
  p.drawLine(QPointF(18, 12), QPointF(14, 12));
  p.drawPolyline(QPolygonF({QPointF(16, 10), QPointF(14, 12), QPointF(16, 14)}));
}

// A screen with a filled rectangle in its top-left corner: a rule on fixed cells.
void topLeftInset(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
  p.fillRect(QRectF(5.5, 6.5, 7, 5.5), p.pen().color());
}

// A screen split into three filled columns: windows arranged side by side.
void splitThree(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
  for (qreal x : {5.5, 10.5, 15.5}) p.fillRect(QRectF(x, 6.5, 3, 11), p.pen().color());
}

// A screen filled but for its margin: full screen.
void insetFill(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
  p.fillRect(QRectF(5.5, 6.5, 13, 11), p.pen().color());
}

// A window with the three buttons of its title bar.
void window(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
  p.drawLine(QPointF(3, 9), QPointF(21, 9));
  for (qreal x : {6.0, 8.5, 11.0}) p.drawPoint(QPointF(x, 6.5));
}

void nosign(QPainter& p) {
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.drawLine(QPointF(6.6, 17.4), QPointF(17.4, 6.6));
}

void heart(QPainter& p) {
  QPainterPath path;
  path.moveTo(12, 20);
  path.cubicTo(4, 14, 2, 10, 4, 7);
  path.cubicTo(6, 4, 10, 4, 12, 8);
  path.cubicTo(14, 4, 18, 4, 20, 7);
  path.cubicTo(22, 10, 20, 14, 12, 20);
  p.drawPath(path);
}

void magnifyingGlass(QPainter& p) {
  p.drawEllipse(QRectF(4, 4, 12, 12));
  p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

// A filled circle with a cross cut out of it.
void xmarkCircleFill(QPainter& p) {
  const QColor colour = p.pen().color();
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(2, 2, 20, 20));
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
  p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
}

// A circle with the arrow of a pointer in it.
void locationCircle(QPainter& p) {
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF({QPointF(16, 8), QPointF(12, 17), QPointF(11, 13), QPointF(7, 12)}));
}

// An open book: two pages.
void book(QPainter& p) {
  p.drawPolygon(QPolygonF({QPointF(12, 7), QPointF(6, 5), QPointF(3, 5), QPointF(3, 18),
                           QPointF(6, 18), QPointF(12, 20), QPointF(18, 18), QPointF(21, 18),
                           QPointF(21, 5), QPointF(18, 5)}));
  p.drawLine(QPointF(12, 7), QPointF(12, 20));
}

// A circle with a clockwise arrow running round inside it: start over.
void arrowClockwiseCircle(QPainter& p) {
  p.drawEllipse(QRectF(2, 2, 20, 20));
  QPainterPath arc;
  arc.arcMoveTo(QRectF(7, 7, 10, 10), 100);
  arc.arcTo(QRectF(7, 7, 10, 10), 100, -300);
  p.drawPath(arc);
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF({QPointF(10.2, 5.2), QPointF(13.4, 7.1), QPointF(10.4, 9.3)}));
}

const std::map<std::string_view, Drawing>& drawings() {
  static const std::map<std::string_view, Drawing> table{
      {"questionmark.square", questionmarkSquare},
      {"minus.circle", minusCircle},
      {"plus.circle", plusCircle},
      {"plus", plus},
      {"plus.square", plusSquare},
      {"chevron.down", chevron(0)},
      {"chevron.left", chevron(90)},
      {"chevron.up", chevron(180)},
      {"chevron.right", chevron(270)},
      {"arrowtriangle.down.square", chevron(0)},
      {"arrowtriangle.up.square", chevron(180)},
      {"app", application},
      {"slider.horizontal.3", sliders},
      {"command", command},
      {"square.grid.4x3.fill", grid},
      {"rectangle.lefthalf.inset.fill.arrow.left", leftHalf},
      {"macwindow", window},
      {"rectangle.inset.topleft.fill", topLeftInset},
      {"rectangle.split.3x1.fill", splitThree},
      {"rectangle.inset.fill", insetFill},
      {"nosign", nosign},
      {"heart", heart},
      {"magnifyingglass", magnifyingGlass},
      {"xmark.circle.fill", xmarkCircleFill},
      {"location.circle", locationCircle},
      {"book.fill", book},
      {"arrow.clockwise.circle", arrowClockwiseCircle},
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
