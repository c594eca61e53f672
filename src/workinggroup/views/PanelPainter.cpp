/*
 * Paints the panel's rows with a `QPainter`, taking what to draw from the content and where from
 * the layout. `paintRow` fills the row's band, clips to it, and draws the number, add tile and
 * tiles; tiles are paired by index, so content and layout must list a row's tiles in the same
 * order. Icon sizes follow the laid tile's width, so tiles drawn mid-glide keep their proportions.
 */
#include "workinggroup/views/PanelPainter.h"

#include <QFont>
#include <QPainterPath>
#include <QTextLayout>

#include "platform/qt/IconCache.h"

namespace tilora {

namespace {

constexpr double kCornerRadius = 10;

const QColor kText(255, 255, 255);
// The dark fill a selected or hovered tile sits on.
const QColor kTextBackground(30, 30, 30);

QRectF qrect(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

QColor withAlpha(QColor color, double opacity) {
  color.setAlphaF(static_cast<float>(opacity));
  return color;
}

QFont fontOfSize(int pixels) {
  QFont font;
  font.setPixelSize(pixels);
  return font;
}

// Callout and footnote for titles, caption for row numbers.
const QFont& titleFont(bool large) {
  static const QFont callout = fontOfSize(13);
  static const QFont footnote = fontOfSize(11);
  return large ? callout : footnote;
}

// A tile between its small and large sizes while the rows glide draws its
// picture in proportion.
double scaleOf(const Rect& tile, const PanelRowMetrics& m) {
  // A tile 105 wide measured against the large 140 gives 0.75, drawing the 50 icon at 37.5.
  return tile.width / m.tile.width;
}

const QFont& captionFont() {
  static const QFont caption = fontOfSize(11);
  return caption;
}

}  // namespace

void PanelPainter::paintRow(const PanelRow& row, const WorkingGroupPanelLayout::Row& laid,
                            const std::optional<Uuid>& hovered) {
  const QRectF band = qrect(laid.frame);
  // The selected band is white at 30 % opacity, every other band at 5 %.
  painter_.fillRect(band, withAlpha(kText, row.selected ? 0.3 : 0.05));
  painter_.save();
  // The clip keeps scrolled tiles and remove buttons inside this row's band; `save` and `restore`
  // confine it to this row.
  painter_.setClipRect(band);
  if (row.number) paintNumber(*row.number, laid.frame);
  if (laid.addTile) paintAddTile(*laid.addTile, laid.large);
  // Stops at the shorter of the two lists.
  for (std::size_t i = 0; i < row.tiles.size() && i < laid.tiles.size(); ++i) {
    // An empty `hovered` equals no tile's identity, so nothing draws as hovered then.
    paintTile(row.tiles[i], laid.tiles[i], laid.large, hovered == row.tiles[i].id);
  }
  painter_.restore();
}

void PanelPainter::paintNumber(int number, const Rect& row) {
  const double pad = WorkingGroupPanelLayout::kNumberPadding;
  painter_.setFont(captionFont());
  painter_.setPen(withAlpha(kText, 0.3));
  // The number sits in a 40 wide box inset 3 from the row's top-left corner.
  painter_.drawText(QRectF(row.x + pad, row.y + pad, 40, row.height - 2 * pad),
                    Qt::AlignLeft | Qt::AlignTop, QString::number(number));
}

void PanelPainter::paintAddTile(const Rect& frame, bool large) {
  const auto& m = PanelRowMetrics::of(large);
  const QRectF box = qrect(frame);
  const double side = m.icon * scaleOf(frame, m);
  const QRectF symbol(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  painter_.setOpacity(0.6);
  // The pixmap is requested at the nominal icon size and scaled into `symbol`.
  painter_.drawPixmap(symbol.toRect(), icons_.symbol("plus.square", static_cast<int>(m.icon)));
  // Opacity goes back to 1 so later drawing is not dimmed.
  painter_.setOpacity(1);
}

void PanelPainter::paintTile(const PanelTile& tile, const WorkingGroupPanelLayout::Tile& laid,
                             bool large, bool hovered) {
  const auto& m = PanelRowMetrics::of(large);
  const QRectF box = qrect(laid.frame);
  if (tile.highlighted || hovered) {
    QPainterPath rounded;
    rounded.addRoundedRect(box, kCornerRadius, kCornerRadius);
    // The highlighted fill is at 50 %, a hovered-only one at 30 %.
    painter_.fillPath(rounded, withAlpha(kTextBackground, tile.highlighted ? 0.5 : 0.3));
  }
  const double scale = scaleOf(laid.frame, m);
  const double drawn = m.icon * scale;
  // The icon is centred sideways and sits `iconTop`, scaled, below the tile's top.
  const QRectF icon(box.center().x() - drawn / 2, box.y() + m.iconTop * scale, drawn, drawn);
  const int side = static_cast<int>(m.icon);
  const QPixmap& pixmap =
      tile.appId ? icons_.appIcon(*tile.appId, side) : icons_.symbol("questionmark.square", side);
  painter_.drawPixmap(icon.toRect(), pixmap);
  // The title takes the space left under the icon after a 2 gap, inset by `titlePadding` on both
  // sides (none in small rows).
  const QRectF title(box.x() + m.titlePadding, icon.bottom() + 2, box.width() - 2 * m.titlePadding,
                     box.bottom() - icon.bottom() - 2);
  paintTitle(QString::fromStdString(tile.title), title, large);
  // Only a hovered tile in a numbered row shows its remove button.
  if (hovered && laid.remove) {
    const int removeSide = static_cast<int>(WorkingGroupPanelLayout::kRemoveSide);
    painter_.drawPixmap(qrect(*laid.remove).toRect(),
                        icons_.symbol("minus.circle", removeSide, QColor(255, 59, 48)));
  }
}

// The title in at most the row's number of lines, centred; a title that
// needs more ends with an ellipsis.
void PanelPainter::paintTitle(const QString& title, const QRectF& box, bool large) {
  // Large rows allow two lines and small rows one, so a small title is a single elided line.
  const QFont& font = titleFont(large);
  const QFontMetricsF metrics(font);
  const int maxLines = PanelRowMetrics::of(large).titleLines;
  QTextLayout layout(title, font);
  layout.beginLayout();
  QStringList lines;
  for (int i = 0; i < maxLines; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    const bool last = i == maxLines - 1;
    // Earlier lines keep just their own trimmed range; the last allowed line takes all remaining
    // text and elides it to the box width.
    lines << (last ? metrics.elidedText(title.mid(line.textStart()), Qt::ElideRight, box.width())
                   : title.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  painter_.setFont(font);
  painter_.setPen(withAlpha(kText, 0.9));
  double y = box.y();
  for (const QString& line : lines) {
    painter_.drawText(QRectF(box.x(), y, box.width(), metrics.height()),
                      Qt::AlignHCenter | Qt::AlignTop, line);
    // Lines step by the font's line spacing from the box top; the box's height is not checked.
    y += metrics.lineSpacing();
  }
}

}  // namespace tilora
