/*
 * Draws the first-run window's pictures and page backgrounds with QPainter, in colours taken from
 * the widget's palette. LandingArtwork::paint looks a name up in two tables. A picture is drawn in
 * a fixed 160x120 design box, which paintFitted scales uniformly and centres in the target area. A
 * background is a gradient brush built for the whole area and filled over it. Every picture starts
 * with drawScreen and adds windows from drawWindow and, in two cases, a badge from drawBadge;
 * ArtworkView calls paint with its own name and rectangle on each paint event.
 */
#include "app/views/LandingArtwork.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <utility>

namespace tilora {

namespace {

// The pictures are drawn in a box of this size, then scaled to fit.
constexpr QSizeF kDesign{160, 120};
// Where the screen shows its content, in the design box.
constexpr QRectF kDisplay{18, 14, 124, 74};

// The four colours every drawing uses; coloursOf reads them from WindowText, Base, Highlight and
// Window in that order, so a palette change shows on the next paint.
struct Colours {
  QColor ink;
  QColor paper;
  QColor accent;
  QColor window;
};

// Blends channel by channel in floating point: share 0 gives `from`, 1 gives `to`, and 0.25 a
// quarter of the way, so red 0.2 toward 1.0 gives 0.4. The alpha of both inputs is dropped, so the
// result is opaque.
QColor mix(const QColor& from, const QColor& to, qreal share) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                          from.greenF() + (to.greenF() - from.greenF()) * share,
                          from.blueF() + (to.blueF() - from.blueF()) * share);
}

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor faded(QColor colour, qreal alpha) {
  colour.setAlphaF(alpha);
  return colour;
}

Colours coloursOf(const QPalette& palette) {
  return {palette.color(QPalette::WindowText), palette.color(QPalette::Base),
          palette.color(QPalette::Highlight), palette.color(QPalette::Window)};
}

// A monitor on its stand; its display is `kDisplay`.
void drawScreen(QPainter& painter, const Colours& colours) {
  // The 136x86 frame at (12,8) encloses kDisplay with a 6-unit border on every side; the neck and
  // foot below are both centred on x = 80, the middle of the 160-wide design box.
  painter.setPen(QPen(faded(colours.ink, 0.55), 2.5));
  painter.setBrush(colours.paper);
  painter.drawRoundedRect(QRectF(12, 8, 136, 86), 6, 6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(faded(colours.ink, 0.45));
  painter.drawRect(QRectF(72, 95, 16, 10));
  painter.drawRoundedRect(QRectF(54, 104, 52, 5), 2.5, 2.5);
}

// A window with its title bar.
void drawWindow(QPainter& painter, const QRectF& frame, const QColor& fill,
                const Colours& colours) {
  painter.setPen(QPen(faded(colours.ink, 0.35), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(frame, 3, 3);
  painter.setPen(Qt::NoPen);
  // The title bar is the fill colour a quarter of the way toward ink.
  painter.setBrush(mix(fill, colours.ink, 0.25));
  // The bar is a rounded rectangle 7 high plus a plain strip over its lower 3 units, so only its
  // top corners stay round; simplified() merges the overlapping pieces into one outline, so the
  // odd-even fill does not leave the overlap empty.
  QPainterPath bar;
  bar.addRoundedRect(QRectF(frame.x(), frame.y(), frame.width(), 7), 3, 3);
  bar.addRect(QRectF(frame.x(), frame.y() + 4, frame.width(), 3));
  painter.drawPath(bar.simplified());
}

// A round badge in the accent colour, its mark in the paper colour.
void drawBadge(QPainter& painter, QPointF centre, const QPainterPath& mark,
               const Colours& colours) {
  // A circle of radius 15; the paper-coloured ring outlines it against whatever lies beneath.
  painter.setPen(QPen(colours.paper, 2.5));
  painter.setBrush(colours.accent);
  painter.drawEllipse(centre, 15, 15);
  painter.setPen(QPen(colours.paper, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  // `mark` is given around the origin, so translating it puts that origin on `centre`.
  painter.drawPath(mark.translated(centre));
}

void drawSnapping(QPainter& painter, const Colours& colours) {
  drawScreen(painter, colours);
  // With the 124-wide display, half is 62: the placed window spans x 21 to 78 and the dashed
  // target x 82 to 139, both 68 high from y 17.
  const qreal half = kDisplay.width() / 2;
  drawWindow(painter, QRectF(kDisplay.x() + 3, kDisplay.y() + 3, half - 5, kDisplay.height() - 6),
             colours.accent, colours);
  const QRectF target(kDisplay.x() + half + 2, kDisplay.y() + 3, half - 5, kDisplay.height() - 6);
  painter.setPen(QPen(colours.accent, 1.5, Qt::DashLine));
  painter.setBrush(faded(colours.accent, 0.12));
  painter.drawRoundedRect(target, 3, 3);
  // Shrinking the target gives x 90 to 123, y 31 to 69; the shift by (8, -8) moves it to x 98 to
  // 131, y 23 to 61, up and right of the target, not yet snapped.
  const QRectF moving = target.adjusted(8, 14, -16, -16).translated(8, -8);
  drawWindow(painter, moving, mix(colours.accent, colours.paper, 0.55), colours);
  // Motion lines behind the window, which slides down and left into place.
  painter.setPen(QPen(faded(colours.ink, 0.5), 1.5, Qt::SolidLine, Qt::RoundCap));
  for (int line = 0; line < 3; ++line) {
    // Three strokes 9 apart, starting 2 right of the moving window and rising to the right, away
    // from where it is headed.
    const QPointF start(moving.right() + 2, moving.top() + 6 + 9 * line);
    painter.drawLine(start, start + QPointF(6, -3));
  }
}

void drawDesktop(QPainter& painter, const Colours& colours) {
  drawScreen(painter, colours);
  painter.setPen(Qt::NoPen);
  painter.setBrush(faded(colours.ink, 0.12));
  // A 7-high strip across the top of the display, with two dots at its right end; the right one is
  // in the accent colour.
  painter.drawRect(QRectF(kDisplay.x(), kDisplay.y(), kDisplay.width(), 7));
  painter.setBrush(faded(colours.ink, 0.45));
  painter.drawEllipse(QPointF(kDisplay.right() - 14, kDisplay.y() + 3.5), 2, 2);
  painter.setBrush(colours.accent);
  painter.drawEllipse(QPointF(kDisplay.right() - 6, kDisplay.y() + 3.5), 2, 2);
  drawWindow(painter, QRectF(28, 28, 62, 42), mix(colours.paper, colours.ink, 0.08), colours);
  // Drawn second, so this window covers the first one's lower right corner.
  drawWindow(painter, QRectF(64, 40, 66, 42), mix(colours.accent, colours.paper, 0.35), colours);
  QPainterPath lens;
  // A circle centred at (-2,-2) with a handle from (2,2) to (7,7), relative to the badge centre.
  lens.addEllipse(QPointF(-2, -2), 5.5, 5.5);
  lens.moveTo(2, 2);
  lens.lineTo(7, 7);
  // (140, 84) puts the badge over the screen frame's lower right corner, reaching past it to x 155
  // and y 99.
  drawBadge(painter, QPointF(140, 84), lens, colours);
}

void drawTutorial(QPainter& painter, const Colours& colours) {
  drawScreen(painter, colours);
  // Cells are a third of the display's width and half its height, about 41.3 by 37; each is inset
  // by 2, so neighbouring cells leave a gap.
  const QSizeF cell(kDisplay.width() / 3, kDisplay.height() / 2);
  painter.setPen(QPen(faded(colours.ink, 0.35), 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 2; ++row) {
      const QPointF corner(kDisplay.x() + column * cell.width(),
                           kDisplay.y() + row * cell.height());
      painter.drawRect(QRectF(corner, cell).adjusted(2, 2, -2, -2));
    }
  }
  // The window covers the left two columns over both rows, inset by 3: about 76.7 by 68 from (21,
  // 17).
  drawWindow(painter,
             QRectF(kDisplay.topLeft(), QSizeF(2 * cell.width(), cell.height() * 2))
                 .adjusted(3, 3, -3, -3),
             colours.accent, colours);
  QPainterPath play;
  // A triangle pointing right, spanning x -4 to 7 and y -6 to 6 around the badge centre.
  play.moveTo(-4, -6);
  play.lineTo(7, 0);
  play.lineTo(-4, 6);
  play.closeSubpath();
  drawBadge(painter, QPointF(140, 84), play, colours);
}

QBrush diagonalWash(const QRectF& area, const Colours& colours) {
  // Runs from the window colour at the top left to 14% accent at the bottom right.
  QLinearGradient wash(area.topLeft(), area.bottomRight());
  wash.setColorAt(0, colours.window);
  wash.setColorAt(1, mix(colours.window, colours.accent, 0.14));
  return wash;
}

QBrush verticalWash(const QRectF& area, const Colours& colours) {
  QLinearGradient wash(area.topLeft(), area.bottomLeft());
  wash.setColorAt(0, mix(colours.window, colours.accent, 0.12));
  wash.setColorAt(1, colours.window);
  return wash;
}

QBrush glowOnTheLeft(const QRectF& area, const Colours& colours) {
  // Centred a fifth of the way across at mid height, with a radius of 0.6 of the width; past the
  // radius the window colour is kept. For a 400-wide area the tint fades out by x = 320.
  QRadialGradient glow(QPointF(area.left() + area.width() * 0.2, area.center().y()),
                       area.width() * 0.6);
  glow.setColorAt(0, mix(colours.window, colours.accent, 0.16));
  glow.setColorAt(1, colours.window);
  return glow;
}

// Pairs a name that callers pass to LandingArtwork::paint with the function that draws it in
// design coordinates.
struct Picture {
  std::string_view name;
  void (*draw)(QPainter&, const Colours&);
};

// Pairs a name with a function that builds a brush for the given area; backgrounds fill widget
// coordinates directly and are not fitted.
struct Background {
  std::string_view name;
  QBrush (*brush)(const QRectF&, const Colours&);
};

// All six names across both tables differ, so a name matches at most one entry.
constexpr std::array kPictures{Picture{"tutorial-1", drawSnapping},
                               Picture{"tutorial-2", drawDesktop},
                               Picture{"tutorial-3", drawTutorial}};

constexpr std::array kBackgrounds{Background{"tutorial-1-bg", diagonalWash},
                                  Background{"tutorial-2-bg", verticalWash},
                                  Background{"tutorial-3-bg", glowOnTheLeft}};

void paintFitted(QPainter& painter, const QRectF& area, const Picture& picture,
                 const Colours& colours) {
  // Scales uniformly by the tighter of the two ratios, then puts the design box's centre on the
  // area's centre. For a 190x300 area, min(190/160, 300/120) = 1.1875, giving a 190x142.5 picture
  // with equal space above and below.
  const qreal scale = std::min(area.width() / kDesign.width(), area.height() / kDesign.height());
  painter.translate(area.center());
  painter.scale(scale, scale);
  painter.translate(-kDesign.width() / 2, -kDesign.height() / 2);
  // The transform stays on the painter; the caller's save and restore undo it.
  picture.draw(painter, colours);
}

}  // namespace

bool LandingArtwork::paint(QPainter& painter, const QRectF& area, std::string_view name,
                           const QPalette& palette) {
  const Colours colours = coloursOf(palette);
  // Pairs with restore() below, so the antialiasing hint and paintFitted's transform do not carry
  // over to the caller's painter.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  bool found = false;
  // Every entry is checked, not just up to the first match; `found` records whether any entry
  // matched.
  for (const Picture& picture : kPictures) {
    if (picture.name != name) continue;
    paintFitted(painter, area, picture, colours);
    found = true;
  }
  for (const Background& background : kBackgrounds) {
    if (background.name != name) continue;
    // The brush is built for `area`, so the gradient spans the area whatever its size.
    painter.fillRect(area, background.brush(area, colours));
    found = true;
  }
  painter.restore();
  return found;
}

ArtworkView::ArtworkView(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {}

void ArtworkView::paintEvent(QPaintEvent*) {
  // An empty name paints nothing; no QPainter is even opened.
  if (name_.isEmpty()) return;
  QPainter painter(this);
  // The result is ignored, so an unknown name leaves the widget unpainted.
  LandingArtwork::paint(painter, rect(), name_.toStdString(), palette());
}

}  // namespace tilora
