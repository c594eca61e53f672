/*
 * Paints the layout guide's centre picture into a transparent pixmap: five rounded key caps on a 3
 * × 2 grid, each with a stroked glyph. In the blocked variant the caps are greyed and covered by a
 * red ring and slash. Each glyph is drawn around the origin, then placed by translating to its
 * cap's centre; the arrows are one up-arrow rotated into each direction.
 */
#include "keyboard/views/GuideArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace tilora {

namespace {

constexpr qreal kKey = 34;
constexpr qreal kGap = 6;
constexpr qreal kRadius = 7;

// The keys, as an inverted T of arrows with Enter beside Up, centred in the
// picture: {column, row}.
struct KeyCap {
  int column;
  int row;
  enum Glyph { up, left, down, right, enter } glyph;
};
constexpr std::array kKeys{KeyCap{1, 0, KeyCap::up}, KeyCap{2, 0, KeyCap::enter},
                           KeyCap{0, 1, KeyCap::left}, KeyCap{1, 1, KeyCap::down},
                           KeyCap{2, 1, KeyCap::right}};

struct Palette {
  QColor cap;
  QColor rim;
  QColor glyph;
};

QRectF capRect(const KeyCap& key) {
  // The block is 3·34 + 2·6 = 114 wide and 2·34 + 6 = 74 tall, so in the 128 square it starts at x
  // = 7 and y = 27.
  const qreal left = (GuideArtwork::kSide - (3 * kKey + 2 * kGap)) / 2;
  const qreal top = (GuideArtwork::kSide - (2 * kKey + kGap)) / 2;
  return {left + key.column * (kKey + kGap), top + key.row * (kKey + kGap), kKey, kKey};
}

// An arrow pointing up, centred on the origin.
void drawArrow(QPainter& p) {
  // Glyph coordinates stay within ±8, well inside the 34-pixel cap.
  p.drawLine(QPointF(0, 8), QPointF(0, -8));
  p.drawPolyline(QPolygonF({QPointF(-6, -2), QPointF(0, -8), QPointF(6, -2)}));
}

// ↩: down from the top right, then left to an arrow head.
void drawEnter(QPainter& p) {
  QPainterPath path;
  path.moveTo(8, -8);
  path.lineTo(8, 3);
  path.lineTo(-8, 3);
  p.drawPath(path);
  p.drawPolyline(QPolygonF({QPointF(-3, -2), QPointF(-8, 3), QPointF(-3, 8)}));
}

void drawGlyph(QPainter& p, const KeyCap& key) {
  // save/restore undo the translate and rotate, so the next cap's glyph starts from an
  // untransformed painter.
  p.save();
  p.translate(capRect(key).center());
  switch (key.glyph) {
    case KeyCap::up:
      drawArrow(p);
      break;
    case KeyCap::right:
      // Qt's y axis points down, so positive angles turn clockwise and a 90° turn makes the up
      // arrow point right.
      p.rotate(90);
      drawArrow(p);
      break;
    case KeyCap::down:
      p.rotate(180);
      drawArrow(p);
      break;
    case KeyCap::left:
      p.rotate(270);
      drawArrow(p);
      break;
    case KeyCap::enter:
      drawEnter(p);
      break;
  }
  p.restore();
}

void drawKeys(QPainter& p, const Palette& colours) {
  for (const KeyCap& key : kKeys) {
    // The pen and brush are reset on every cap because the glyph's pen and empty brush replace
    // them after each one.
    p.setPen(QPen(colours.rim, 1.5));
    p.setBrush(colours.cap);
    p.drawRoundedRect(capRect(key), kRadius, kRadius);
    p.setPen(QPen(colours.glyph, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    drawGlyph(p, key);
  }
}

void drawProhibition(QPainter& p) {
  constexpr qreal kCentre = GuideArtwork::kSide / 2.0;
  constexpr qreal kRing = 52;
  p.setPen(QPen(GuideArtwork::kProhibitionRed, 10, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(kCentre, kCentre), kRing, kRing);
  // 0.7071 ≈ 1/√2, so the slash ends on the ring at 45°: reach ≈ 36.8, running from about (27.2,
  // 27.2) to (100.8, 100.8) around the centre at 64.
  const qreal reach = kRing * 0.7071;
  p.drawLine(QPointF(kCentre - reach, kCentre - reach), QPointF(kCentre + reach, kCentre + reach));
}

}  // namespace

const QColor GuideArtwork::kProhibitionRed = QColor(235, 45, 40);

QPixmap GuideArtwork::picture(bool blocked, qreal ratio) {
  // The pixmap is sized in device pixels and then given the ratio, so painting uses 128 logical
  // units; ratio 2 gives a 256 × 256 pixmap.
  QPixmap pixmap(QSize(kSide, kSide) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (blocked) {
    // The blocked palette gives the caps a translucent fill, so they appear faded under the sign.
    drawKeys(painter, {QColor(120, 120, 124, 170), QColor(90, 90, 94), QColor(60, 60, 64)});
    drawProhibition(painter);
  } else {
    drawKeys(painter, {QColor(250, 250, 252), QColor(170, 170, 176), QColor(40, 40, 44)});
  }
  return pixmap;
}

}  // namespace tilora
