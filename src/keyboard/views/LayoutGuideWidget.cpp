/*
 * Paints the layout guide overlay and keeps its holes (the shape the windows below show through)
 * in step with what it draws. Every element's rectangle is derived from the mask rectangle or the
 * widget size by the area methods, and both painting and hole cutting use those methods, so the
 * two always agree. setState stores a new state only when a drawn field differs, then rebuilds the
 * holes and asks for a repaint. The two artwork pixmaps are cached for the current device pixel
 * ratio.
 */
#include "keyboard/views/LayoutGuideWidget.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <utility>

#include "keyboard/views/GuideArtwork.h"
#include "platform/qt/ScreenPixels.h"

namespace tilora {

namespace {

constexpr double kDimming = 0.8;
// Takes the clicks on the window's own area without showing.
constexpr double kClickLayer = 0.01;
constexpr qreal kOutlineWidth = 6;
constexpr qreal kOutlineRadius = 10;
constexpr qreal kPlateSide = 160;
constexpr qreal kPlateRadius = 28;
constexpr qreal kGroupGap = 10;
constexpr qreal kGroupHeight = 26;
constexpr qreal kChipIcon = 20;
constexpr qreal kChipPadding = 5;
constexpr qreal kChipSideInset = 10;
constexpr qreal kChipSpacing = 6;
constexpr qreal kChipRadius = 6;
constexpr qreal kChipMargin = 30;

QPainterPath roundedPath(const QRectF& area, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(area, radius, radius);
  return path;
}

QRegion regionOf(const QPainterPath& path) {
  return QRegion(path.toFillPolygon().toPolygon());
}

QFont groupFont(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

const QColor LayoutGuideWidget::kOutlineBlue = QColor(10, 132, 255);

LayoutGuideWidget::LayoutGuideWidget(bool compositing, IconCache& icons,
                                     std::function<void()> chipClicked)
    : OverlayWindow(compositing), icons_(icons), chipClicked_(std::move(chipClicked)) {
  setObjectName(QStringLiteral("layoutGuide"));
}

void LayoutGuideWidget::setState(const LayoutGuideState& state) {
  // Only these four fields affect drawing; when they all match, neither the holes nor the picture
  // are redone.
  if (state.maskRect == state_.maskRect && state.workingGroupIndex == state_.workingGroupIndex &&
      state.quickConfigApp == state_.quickConfigApp && state.blocked == state_.blocked) {
    return;
  }
  state_ = state;
  updateHoles();
  update();
}

QRectF LayoutGuideWidget::maskArea() const {
  return ScreenPixels::toWindowLogical(state_.maskRect, devicePixelRatioF());
}

QRectF LayoutGuideWidget::plateArea() const {
  const QRectF mask = maskArea();
  // An empty mask gives an empty plate, and that in turn empties the group area.
  if (mask.isEmpty()) return {};
  QRectF plate(0, 0, kPlateSide, kPlateSide);
  plate.moveCenter(mask.center());
  return plate;
}

QRectF LayoutGuideWidget::groupArea() const {
  const QRectF plate = plateArea();
  if (plate.isEmpty() || !state_.workingGroupIndex) return {};
  // The text width plus 12 on each side; for a 50-wide label the pill is 74 wide and 26 tall,
  // placed 10 below the plate and centred under it.
  const qreal width = QFontMetricsF(groupFont(font())).horizontalAdvance(groupText()) + 24;
  return {plate.center().x() - width / 2, plate.bottom() + kGroupGap, width, kGroupHeight};
}

QRectF LayoutGuideWidget::chipArea() const {
  if (!state_.quickConfigApp) return {};
  // The width is 46 plus the text width; the height is 20 + 2·5 = 30. The chip is centred
  // horizontally with its bottom 30 above the widget's bottom edge.
  const qreal width = kChipSideInset + kChipIcon + kChipSpacing +
                      QFontMetricsF(font()).horizontalAdvance(chipText()) + kChipSideInset;
  const qreal height = kChipIcon + 2 * kChipPadding;
  return {(this->width() - width) / 2, this->height() - kChipMargin - height, width, height};
}

QString LayoutGuideWidget::chipText() const {
  if (!state_.quickConfigApp) return {};
  const AppInfo& app = *state_.quickConfigApp;
  // Falls back to the bundle ID when the application has no name.
  const std::string& name = app.name.empty() ? app.bundleID : app.name;
  return QStringLiteral("Quick Config %1 (press space)").arg(QString::fromStdString(name));
}

QString LayoutGuideWidget::groupText() const {
  if (!state_.workingGroupIndex) return {};
  // The stored index is zero-based and shown one-based, so index 0 reads "Group 1".
  return QStringLiteral("Group %1").arg(*state_.workingGroupIndex + 1);
}

void LayoutGuideWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintDimming(painter);
  // With no mask only the dimming is painted; otherwise each later part is drawn over the earlier
  // ones.
  if (maskArea().isEmpty()) return;
  paintOutline(painter);
  paintPicture(painter);
  paintGroup(painter);
  paintChip(painter);
}

void LayoutGuideWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The callback is checked first because calling an empty std::function throws.
  if (event->button() == Qt::LeftButton && chipArea().contains(event->position()) && chipClicked_) {
    chipClicked_();
  }
}

void LayoutGuideWidget::resizeEvent(QResizeEvent* event) {
  // The holes are rebuilt after a resize because the chip's position depends on the widget's width
  // and height.
  OverlayWindow::resizeEvent(event);
  updateHoles();
}

void LayoutGuideWidget::paintDimming(QPainter& painter) const {
  // Source mode replaces pixels instead of blending, so each fill sets the exact alpha it is
  // given; SourceOver is restored afterwards for the other parts.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (!compositing()) {
    // The shape cuts the window out; whatever is left is dimmed.
    painter.fillRect(rect(), materialColor(kDimming));
  } else {
    painter.fillRect(rect(), materialColor(kClickLayer));
    QPainterPath dimmed;
    // With odd-even filling, the full rectangle plus the mask rectangle fills only the area
    // outside the mask, so the mask keeps just the near-invisible click layer.
    dimmed.setFillRule(Qt::OddEvenFill);
    dimmed.addRect(rect());
    dimmed.addRect(maskArea());
    painter.fillPath(dimmed, materialColor(kDimming));
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void LayoutGuideWidget::paintOutline(QPainter& painter) const {
  // A pen is centred on its path, so insetting by half the width (3) keeps the 6-wide stroke
  // inside the mask, and the radius shrinks by the same amount (10 → 7).
  const qreal half = kOutlineWidth / 2;
  painter.setPen(QPen(kOutlineBlue, kOutlineWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(maskArea().adjusted(half, half, -half, -half), kOutlineRadius - half,
                          kOutlineRadius - half);
}

void LayoutGuideWidget::paintPicture(QPainter& painter) {
  const QRectF plate = plateArea();
  painter.setPen(Qt::NoPen);
  painter.setBrush(materialColor(0.55));
  painter.drawRoundedRect(plate, kPlateRadius, kPlateRadius);
  // The 128 artwork is centred on the 160 plate, leaving a 16 margin on each side.
  QRectF box(0, 0, GuideArtwork::kSide, GuideArtwork::kSide);
  box.moveCenter(plate.center());
  painter.drawPixmap(box.topLeft(), picture());
}

void LayoutGuideWidget::paintGroup(QPainter& painter) const {
  const QRectF area = groupArea();
  if (area.isEmpty()) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(materialColor(0.7));
  painter.drawRoundedRect(area, kGroupHeight / 2, kGroupHeight / 2);
  painter.save();
  painter.setPen(Qt::white);
  painter.setFont(groupFont(font()));
  painter.drawText(area, Qt::AlignCenter, groupText());
  painter.restore();
}

void LayoutGuideWidget::paintChip(QPainter& painter) const {
  const QRectF area = chipArea();
  if (area.isEmpty()) return;
  // A thin shadow in the text colour sets the chip off the dimming.
  QColor shadow = palette().color(QPalette::WindowText);
  shadow.setAlphaF(0.35f);
  painter.setPen(QPen(shadow, 1));
  painter.setBrush(palette().color(QPalette::Window));
  painter.drawRoundedRect(area, kChipRadius, kChipRadius);
  const QRectF icon(area.left() + kChipSideInset, area.top() + kChipPadding, kChipIcon, kChipIcon);
  painter.drawPixmap(icon.toRect(), icons_.appIcon(state_.quickConfigApp->bundleID, kChipIcon));
  // The text runs from the icon's right edge plus the spacing to the chip's right inset, over the
  // full chip height, so it centres vertically beside the icon.
  const QRectF text(icon.right() + kChipSpacing, area.top(),
                    area.right() - kChipSideInset - icon.right() - kChipSpacing, area.height());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, chipText());
}

void LayoutGuideWidget::updateHoles() {
  const QRectF mask = maskArea();
  if (mask.isEmpty()) {
    setHoles({});
    return;
  }
  // Inset by the full outline width so the holes exclude the stroke; the corner radius becomes 10
  // − 6 = 4.
  const QRectF inside = mask.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth);
  QRegion holes = regionOf(roundedPath(inside, kOutlineRadius - kOutlineWidth));
  // The plate, group pill and chip are subtracted so the parts drawn over the mask stay in the
  // window instead of becoming holes.
  holes -= regionOf(roundedPath(plateArea(), kPlateRadius));
  if (!groupArea().isEmpty()) {
    holes -= regionOf(roundedPath(groupArea(), kGroupHeight / 2));
  }
  if (!chipArea().isEmpty()) holes -= regionOf(roundedPath(chipArea(), kChipRadius));
  setHoles(holes);
}

const QPixmap& LayoutGuideWidget::picture() {
  const qreal ratio = devicePixelRatioF();
  // pictureRatio_ starts empty, so the first call always builds both pictures; they are rebuilt
  // only when the ratio changes.
  if (pictureRatio_ != ratio) {
    pictures_[0] = GuideArtwork::picture(false, ratio);
    pictures_[1] = GuideArtwork::picture(true, ratio);
    pictureRatio_ = ratio;
  }
  // Slot 1 holds the blocked picture and slot 0 the normal one.
  return pictures_[state_.blocked ? 1 : 0];
}

}  // namespace tilora
