/*
 * Paints a dusk landscape into a pixmap of any requested size. wallpaper layers it back to front:
 * a gradient sky, a sun with a radial glow, two far hills, a lake below the horizon, then two near
 * hills over the lake. Every shape is placed in fractions of the logical size, so the picture
 * stretches with the window rather than being cropped.
 */
#include "app/views/TutorialArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace tilora {

namespace {

// A hill line across the picture: heights at the left edge, two control
// points and the right edge, as fractions of the picture's height.
struct Hill {
  qreal left;
  qreal firstControl;
  qreal secondControl;
  qreal right;
  QColor top;
  QColor bottom;
};

// The horizon sits at 62 % of the height: the sky gradient ends there and the lake begins there.
constexpr qreal kHorizon = 0.62;

void paintSky(QPainter& painter, QSizeF size) {
  QLinearGradient sky(0, 0, 0, size.height() * kHorizon);
  sky.setColorAt(0.0, QColor(38, 52, 99));
  sky.setColorAt(0.55, QColor(120, 110, 160));
  sky.setColorAt(0.85, QColor(236, 164, 140));
  sky.setColorAt(1.0, QColor(250, 206, 150));
  painter.fillRect(QRectF(QPointF(0, 0), size), sky);
}

void paintSun(QPainter& painter, QSizeF size) {
  // The sun sits at 68 % of the width, just above the horizon. On a picture 320 tall, its centre
  // is at y 179.2 with radius 22.4 and glow radius 89.6.
  const QPointF centre(size.width() * 0.68, size.height() * (kHorizon - 0.06));
  const qreal radius = size.height() * 0.07;
  QRadialGradient glow(centre, radius * 4);
  // The glow's colour keeps its hue and fades to zero alpha at the rim, so it blends into the sky.
  glow.setColorAt(0.0, QColor(255, 236, 190, 170));
  glow.setColorAt(1.0, QColor(255, 236, 190, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(centre, radius * 4, radius * 4);
  painter.setBrush(QColor(255, 240, 205));
  painter.drawEllipse(centre, radius, radius);
}

void paintLake(QPainter& painter, QSizeF size) {
  QLinearGradient water(0, size.height() * kHorizon, 0, size.height());
  water.setColorAt(0.0, QColor(214, 160, 150));
  water.setColorAt(1.0, QColor(52, 64, 110));
  // The rectangle reaches past the bottom edge, and the painter clips it to the pixmap.
  painter.fillRect(QRectF(0, size.height() * kHorizon, size.width(), size.height()), water);
}

void paintHill(QPainter& painter, QSizeF size, const Hill& hill) {
  const qreal w = size.width();
  const qreal h = size.height();
  QPainterPath path;
  path.moveTo(0, h * hill.left);
  // A cubic curve with its controls at one third and two thirds of the width. Heights are
  // fractions, so 0.5 on a 320-high picture is y 160.
  path.cubicTo(w * 0.33, h * hill.firstControl, w * 0.66, h * hill.secondControl, w,
               h * hill.right);
  path.lineTo(w, h);
  path.lineTo(0, h);
  path.closeSubpath();
  // The shade starts at the higher of the two controls, the smaller fraction, so the top colour
  // lies near the crest. For the first far hill, min(0.40, 0.62) starts the gradient at 40 % of
  // the height.
  QLinearGradient shade(0, h * std::min(hill.firstControl, hill.secondControl), 0, h);
  shade.setColorAt(0.0, hill.top);
  shade.setColorAt(1.0, hill.bottom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawPath(path);
}

// Far hills behind the lake, then the near shore in front of it.
constexpr std::array kFarHills{
    Hill{0.50, 0.40, 0.62, 0.54, QColor(150, 122, 168), QColor(176, 140, 160)},
    Hill{0.60, 0.52, 0.56, 0.49, QColor(104, 92, 146), QColor(142, 116, 150)},
};
constexpr std::array kNearHills{
    Hill{0.80, 0.70, 0.98, 0.86, QColor(58, 70, 112), QColor(34, 40, 72)},
    Hill{0.93, 0.84, 0.90, 1.02, QColor(40, 48, 86), QColor(22, 26, 50)},
};

}  // namespace

QPixmap TutorialArtwork::wallpaper(QSize size, qreal ratio) {
  // The pixmap is sized in device pixels and tagged with the ratio, so painting uses logical
  // coordinates. For example, 540 × 320 at ratio 2 gives 1080 × 640.
  QPixmap picture(size * ratio);
  picture.setDevicePixelRatio(ratio);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QSizeF area(size);
  paintSky(painter, area);
  paintSun(painter, area);
  for (const Hill& hill : kFarHills) paintHill(painter, area, hill);
  // The lake is painted after the far hills and covers their parts below the horizon, leaving only
  // their tops.
  paintLake(painter, area);
  for (const Hill& hill : kNearHills) paintHill(painter, area, hill);
  return picture;
}

}  // namespace tilora
