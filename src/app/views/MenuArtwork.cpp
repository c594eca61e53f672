/*
 * Paints the tray and menu icons into transparent 64-pixel pixmaps that Qt scales down. A table
 * maps layout mode names to rectangles given as fractions of a screen. icon tries that table
 * first, then the move item, and then treats the name as an icon file path or a theme name. The
 * mode and move pictures share drawScreen, which strokes a rounded screen outline and returns the
 * inset area. part then scales a fraction into that area.
 */
#include "app/views/MenuArtwork.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace tilora {

namespace {

constexpr qreal kMargin = 6;
constexpr qreal kStroke = 4;
constexpr qreal kGap = 5;

const std::map<std::string, QRectF>& modeAreas() {
  // Each entry is x, y, width and height as fractions of the screen's inner area. A name missing
  // here is not a drawn picture, and icon falls through to files and the theme.
  static const std::map<std::string, QRectF> areas{
      {"Fullscreen", {0, 0, 1, 1}},           {"Maximum", {0, 0.14, 1, 0.86}},
      {"Center", {0.22, 0.22, 0.56, 0.56}},   {"Top-Half", {0, 0, 1, 0.5}},
      {"Bottom-Half", {0, 0.5, 1, 0.5}},      {"Left-Half", {0, 0, 0.5, 1}},
      {"Right-Half", {0.5, 0, 0.5, 1}},       {"Top-Left", {0, 0, 0.5, 0.5}},
      {"Top-Right", {0.5, 0, 0.5, 0.5}},      {"Bottom-Left", {0, 0.5, 0.5, 0.5}},
      {"Bottom-Right", {0.5, 0.5, 0.5, 0.5}},
  };
  return areas;
}

QPixmap blankPixmap() {
  QPixmap pixmap(MenuArtwork::kSide, MenuArtwork::kSide);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// The screen's outline inside `bounds`; returns the inner area.
QRectF drawScreen(QPainter& painter, const QRectF& bounds, const QColor& ink) {
  painter.setPen(QPen(ink, kStroke));
  painter.setBrush(Qt::NoBrush);
  // The half-stroke inset keeps the centred pen inside bounds. The returned area lies a further
  // kGap inside, so a filled part never touches the outline.
  QRectF outline = bounds.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
  painter.drawRoundedRect(outline, 5, 5);
  return outline.adjusted(kGap, kGap, -kGap, -kGap);
}

QRectF part(const QRectF& inner, const QRectF& fraction) {
  // With an inner area 40 wide at x 10, a fraction at x 0.5 with width 0.5 gives x 30 and width
  // 20.
  return {inner.x() + inner.width() * fraction.x(), inner.y() + inner.height() * fraction.y(),
          inner.width() * fraction.width(), inner.height() * fraction.height()};
}

}  // namespace

std::optional<QRectF> MenuArtwork::modeArea(const std::string& name) {
  auto found = modeAreas().find(name);
  if (found == modeAreas().end()) return std::nullopt;
  return found->second;
}

QIcon MenuArtwork::trayIcon() {
  QPixmap pixmap = blankPixmap();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // A landscape screen shape: x 6, y 12, 52 wide and 40 tall, centred in the 64-pixel square.
  const QRectF bounds(kMargin, kMargin * 2, kSide - 2 * kMargin, kSide - 4 * kMargin);
  // A light body with a dark rim reads on dark and light panels alike.
  painter.setPen(QPen(QColor(40, 40, 40), kStroke));
  painter.setBrush(QColor(245, 245, 245));
  painter.drawRoundedRect(bounds, 6, 6);
  // The tiles sit 6 px inside the rim: a tall tile over 48 % of the width, and two stacked tiles
  // on the right, each 46 % high, leaving 4 % gaps between them.
  const QRectF inner = bounds.adjusted(kGap + 1, kGap + 1, -kGap - 1, -kGap - 1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 40));
  painter.drawRoundedRect(part(inner, {0, 0, 0.48, 1}), 2, 2);
  painter.setBrush(QColor(150, 150, 150));
  painter.drawRoundedRect(part(inner, {0.52, 0, 0.48, 0.46}), 2, 2);
  painter.drawRoundedRect(part(inner, {0.52, 0.54, 0.48, 0.46}), 2, 2);
  return QIcon(pixmap);
}

QIcon MenuArtwork::icon(const std::string& name, const QColor& ink) {
  // An empty name gives a null icon, so the menu entry shows no picture.
  if (name.empty()) return {};
  if (auto area = modeArea(name)) return modeIcon(*area, ink);
  if (name == "Move to another monitor") return moveIcon(ink);
  QString text = QString::fromStdString(name);
  // An absolute path loads as a file. Any other name is looked up in the icon theme, with the
  // generic executable icon as the fallback.
  if (QFileInfo(text).isAbsolute()) return QIcon(text);
  return QIcon::fromTheme(text, QIcon::fromTheme("application-x-executable"));
}

QIcon MenuArtwork::modeIcon(const QRectF& area, const QColor& ink) {
  QPixmap pixmap = blankPixmap();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bounds(kMargin, kMargin * 2, kSide - 2 * kMargin, kSide - 4 * kMargin);
  const QRectF inner = drawScreen(painter, bounds, ink);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawRoundedRect(part(inner, area), 2, 2);
  return QIcon(pixmap);
}

QIcon MenuArtwork::moveIcon(const QColor& ink) {
  QPixmap pixmap = blankPixmap();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Two screens side by side with kGap between them: (64 − 12 − 5) / 2 = 23.5 px each, at y 18 and
  // 28 tall.
  const qreal width = (kSide - 2 * kMargin - kGap) / 2;
  const QRectF left(kMargin, kMargin * 3, width, kSide - 6 * kMargin);
  const QRectF right(kMargin + width + kGap, kMargin * 3, width, kSide - 6 * kMargin);
  drawScreen(painter, left, ink);
  const QRectF target = drawScreen(painter, right, ink);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  // The right screen's whole inner area is filled, showing the window after the move.
  painter.drawRoundedRect(target, 2, 2);
  // An arrow from the left screen to the right one.
  QPainterPath arrow;
  // The arrow's points are offsets from the left screen's centre: a shaft 8 px tall running from 6
  // px left of the centre, then a head 18 px tall whose tip is 11 px right of the centre.
  const qreal y = left.center().y();
  arrow.moveTo(left.center().x() - 6, y - 4);
  arrow.lineTo(left.center().x() + 2, y - 4);
  arrow.lineTo(left.center().x() + 2, y - 9);
  arrow.lineTo(left.center().x() + 11, y);
  arrow.lineTo(left.center().x() + 2, y + 9);
  arrow.lineTo(left.center().x() + 2, y + 4);
  arrow.lineTo(left.center().x() - 6, y + 4);
  arrow.closeSubpath();
  painter.drawPath(arrow);
  return QIcon(pixmap);
}

}  // namespace tilora
