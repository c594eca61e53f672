/*
 * Paints the tutorial screen through a QPainter lent by its caller. paint draws layers back to
 * front, each only when its flag in layers is set. Frames given as screen fractions become pixels
 * through place. panelBands lays out one band per group from the same state and window lists that
 * paintMockPanel then fills, so the bands and squares stay aligned. The painter's pen and brush
 * carry over between steps, so some helpers rely on the pen a caller has just set.
 */
#include "app/views/TutorialPainter.h"

#include <QPainterPath>
#include <algorithm>

namespace tilora {

const QColor TutorialColours::red{255, 59, 48};
const QColor TutorialColours::green{52, 199, 89};
const QColor TutorialColours::blue{0, 122, 255};
const QColor TutorialColours::yellow{255, 204, 0};
const QColor TutorialColours::gray{142, 142, 147};

// Any value other than 0 or 1, negatives included, gives blue.
QColor TutorialColours::ofGroup(std::int32_t colour) {
  switch (colour) {
    case 0:
      return red;
    case 1:
      return green;
    default:
      return blue;
  }
}

namespace {

// Dimming lays 60 % black over the wallpaper. The backdrop lays 95 % white, which nearly hides
// everything drawn before the panel.
constexpr qreal kDimming = 0.6;
constexpr qreal kBackdrop = 0.95;

constexpr qreal kDemoRadius = 10;
constexpr qreal kDemoOutline = 10;

constexpr qreal kMockOffset = 2.5;
constexpr qreal kMockRadius = 5;
constexpr qreal kTitleBarHeight = 26;
constexpr qreal kTitleBarOpacity = 0.6;
constexpr qreal kLightSide = 10;
constexpr qreal kLightSpacing = 8;
constexpr qreal kContentSpacing = 8;
constexpr qreal kPaneWidth = 200;
constexpr qreal kPaneOpacity = 0.2;
constexpr QSizeF kBarSize{160, 30};
constexpr int kBarCount = 3;
constexpr qreal kAreaOpacity = 0.6;
constexpr qreal kOutlineWidth = 5;
// Dashes and gaps of 10 px, in widths of the outline's pen.
constexpr qreal kDashInPenWidths = 10 / kOutlineWidth;

constexpr qreal kSelectedSquare = 60;
constexpr qreal kSquare = 30;
constexpr qreal kSquareRadius = 5;
constexpr qreal kBandSpacing = 8;
// Band fill opacity of gray: 0.8 for the selected group's band, 0.2 for the others.
constexpr qreal kSelectedBand = 0.8;
constexpr qreal kBand = 0.2;
// The panel takes this much of the screen's width, or what its squares need.
constexpr qreal kPanelWidthShare = 0.4;

// Square opacities: the selected window is opaque, its group mates 0.8, and every other group 0.5.
constexpr qreal kSelectedWindow = 1.0;
constexpr qreal kSelectedGroup = 0.8;
constexpr qreal kOtherGroup = 0.5;

QColor withOpacity(QColor colour, qreal opacity) {
  // This replaces whatever alpha the colour had, rather than scaling it.
  colour.setAlphaF(opacity);
  return colour;
}

bool isSelected(const TutorialState& state, std::size_t group, std::size_t window) {
  // A groupIndex or windowIndex of −1 matches no cast index, so nothing is selected.
  return static_cast<std::int32_t>(group) == state.groupIndex &&
         static_cast<std::int32_t>(window) == state.windowIndex;
}

qreal squareSide(const TutorialState& state, std::size_t group, std::size_t window) {
  return isSelected(state, group, window) ? kSelectedSquare : kSquare;
}

// A band's height: its tallest square with the padding around it, and the
// padding above and below the band.
qreal bandHeight(const TutorialState& state, std::size_t group, std::size_t count) {
  // Starting at kSquare gives even an empty group a height of 30 + 4 × 16 = 94.
  qreal tallest = kSquare;
  for (std::size_t window = 0; window < count; ++window) {
    tallest = std::max(tallest, squareSide(state, group, window));
  }
  // A group holding the selected square is 60 + 64 = 124 tall; any other group is 94.
  return tallest + 4 * TutorialPainter::kPadding;
}

qreal bandContentWidth(const TutorialState& state, std::size_t group, std::size_t count) {
  qreal width = 0;
  for (std::size_t window = 0; window < count; ++window) {
    // Each square takes its side plus padding on both sides: three plain squares need 3 × 62 =
    // 186, and 216 if one of them is selected.
    width += squareSide(state, group, window) + 2 * TutorialPainter::kPadding;
  }
  return width;
}

}  // namespace

void TutorialPainter::paint(const TutorialState& state, const TutorialLayers& layers,
                            const std::vector<std::vector<DemoWindow>>& windows) {
  painter_.setRenderHint(QPainter::Antialiasing);
  // The whole wallpaper pixmap, in device pixels, is drawn into the full screen rectangle in
  // logical units.
  painter_.drawPixmap(QRectF(QPointF(0, 0), screen_), pictures_.wallpaper,
                      QRectF(pictures_.wallpaper.rect()));
  if (layers.dimming) fill(Qt::black, kDimming);
  if (layers.demoDesktop) paintDemoDesktop(state, layers.frontmost, windows);
  // The mock window and guide picture each recompute the same frame from state, so both stay
  // centred on one place.
  if (layers.mockWindow) paintMockWindow(mockWindowFrame(state), layers.outline);
  if (layers.guidePicture) paintGuidePicture(mockWindowFrame(state));
  if (layers.panelBackdrop) fill(Qt::white, kBackdrop);
  if (layers.mockPanel) paintMockPanel(state, windows);
}

QRectF TutorialPainter::mockWindowFrame(const TutorialState& state) const {
  // The state's frame is in screen fractions, shifted 2.5 px right and down after placing.
  return place({state.x, state.y, state.width, state.height}).translated(kMockOffset, kMockOffset);
}

std::vector<QRectF> TutorialPainter::panelBands(
    const TutorialState& state, const std::vector<std::vector<DemoWindow>>& windows) const {
  // Every band shares one width: the larger of 40 % of the screen and the widest band's content.
  // On a 1000 px screen, that is at least 400.
  qreal width = screen_.width() * kPanelWidthShare;
  qreal height = 0;
  for (std::size_t group = 0; group < windows.size(); ++group) {
    width = std::max(width, bandContentWidth(state, group, windows[group].size()));
    // The height sums the bands plus 8 px between neighbours, so the whole column can be centred
    // vertically.
    height += bandHeight(state, group, windows[group].size()) + (group > 0 ? kBandSpacing : 0);
  }
  std::vector<QRectF> bands;
  // Top-left of the first band, centred horizontally and vertically on the screen.
  QPointF at((screen_.width() - width) / 2, (screen_.height() - height) / 2);
  for (std::size_t group = 0; group < windows.size(); ++group) {
    const qreal bandH = bandHeight(state, group, windows[group].size());
    bands.emplace_back(at, QSizeF(width, bandH));
    at.ry() += bandH + kBandSpacing;
  }
  return bands;
}

QRectF TutorialPainter::place(const ScreenFraction& fraction) const {
  return {fraction.x * screen_.width(), fraction.y * screen_.height(),
          fraction.width * screen_.width(), fraction.height * screen_.height()};
}

void TutorialPainter::fill(QColor colour, qreal opacity) {
  painter_.fillRect(QRectF(QPointF(0, 0), screen_), withOpacity(colour, opacity));
}

void TutorialPainter::paintDemoDesktop(const TutorialState& state, bool frontmost,
                                       const std::vector<std::vector<DemoWindow>>& windows) {
  for (const auto& group : windows) {
    for (const DemoWindow& window : group) paintDemoWindow(window);
  }
  // With frontmost set, the selected window is painted a second time so it lies above its
  // overlapping neighbours. Negative or out-of-range indices skip this.
  if (!frontmost || state.groupIndex < 0 || state.windowIndex < 0) return;
  const auto group = static_cast<std::size_t>(state.groupIndex);
  const auto window = static_cast<std::size_t>(state.windowIndex);
  if (group < windows.size() && window < windows[group].size()) {
    paintDemoWindow(windows[group][window]);
  }
}

void TutorialPainter::paintDemoWindow(const DemoWindow& window) {
  const QRectF frame = place(window.frame);
  // The frame is filled square. The 10 px white pen is centred on the rounded edge, so half of it
  // falls inside the frame.
  painter_.fillRect(frame, TutorialColours::ofGroup(window.colour));
  painter_.setPen(QPen(Qt::white, kDemoOutline));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRoundedRect(frame, kDemoRadius, kDemoRadius);
}

void TutorialPainter::paintMockWindow(const QRectF& frame, bool outline) {
  // A frame with no width or height draws nothing, outline included.
  if (frame.isEmpty()) return;
  // The save and restore pair limits the rounded clip to the window body. The dashed outline is
  // drawn after restore, so it is not clipped.
  painter_.save();
  QPainterPath body;
  body.addRoundedRect(frame, kMockRadius, kMockRadius);
  painter_.setClipPath(body);
  painter_.fillRect(frame, TutorialColours::gray);
  const QRectF titleBar(frame.topLeft(), QSizeF(frame.width(), kTitleBarHeight));
  painter_.fillRect(titleBar, withOpacity(Qt::black, kTitleBarOpacity));
  painter_.setPen(Qt::NoPen);
  // Three 10 px lights, vertically centred in the 26 px title bar, at 8, 26 and 44 px from the
  // frame's left edge.
  qreal x = frame.left() + kLightSpacing;
  for (const QColor& light :
       {TutorialColours::red, TutorialColours::yellow, TutorialColours::green}) {
    painter_.setBrush(light);
    painter_.drawEllipse(QRectF(x, titleBar.center().y() - kLightSide / 2, kLightSide, kLightSide));
    x += kLightSide + kLightSpacing;
  }
  // The content fills the body below the title bar, still under the rounded clip. It draws with
  // the NoPen set above.
  paintMockContent(frame.adjusted(0, kTitleBarHeight, 0, 0));
  painter_.restore();
  if (!outline) return;
  QPen dashed(TutorialColours::blue, kOutlineWidth, Qt::CustomDashLine, Qt::FlatCap);
  // Qt measures dash patterns in pen widths: 10 / 5 = 2 gives dashes and gaps of 10 px each.
  dashed.setDashPattern({kDashInPenWidths, kDashInPenWidths});
  painter_.setPen(dashed);
  painter_.setBrush(Qt::NoBrush);
  // Inset by half the 5 px pen so the outline stays within the frame.
  const qreal inset = kOutlineWidth / 2;
  painter_.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), kMockRadius, kMockRadius);
}

// A side pane, three bars and an area below them, in shades of blue.
void TutorialPainter::paintMockContent(const QRectF& body) {
  // Laid out 8 px inside the body: a pane 200 px wide over the full height, then three 160 × 30
  // bars to its right, stepping 38 px.
  const QRectF inner =
      body.adjusted(kContentSpacing, kContentSpacing, -kContentSpacing, -kContentSpacing);
  const QRectF pane(inner.topLeft(), QSizeF(kPaneWidth, inner.height()));
  painter_.setBrush(withOpacity(TutorialColours::blue, kPaneOpacity));
  painter_.drawRoundedRect(pane, kSquareRadius, kSquareRadius);
  QPointF at(pane.right() + kContentSpacing, inner.top());
  painter_.setBrush(TutorialColours::blue);
  for (int bar = 0; bar < kBarCount; ++bar) {
    painter_.drawRoundedRect(QRectF(at, kBarSize), kSquareRadius, kSquareRadius);
    at.ry() += kBarSize.height() + kContentSpacing;
  }
  painter_.setBrush(withOpacity(TutorialColours::blue, kAreaOpacity));
  // The area starts 3 × 38 = 114 px below the inner top and runs to the inner bottom-right corner.
  painter_.drawRoundedRect(QRectF(at, inner.bottomRight()), kSquareRadius, kSquareRadius);
}

void TutorialPainter::paintGuidePicture(const QRectF& frame) {
  // The guide picture keeps its own logical size and is centred on the mock window's frame, not
  // scaled to it.
  const QSizeF side = pictures_.guideCenter.deviceIndependentSize();
  const QRectF target(frame.center() - QPointF(side.width(), side.height()) / 2, side);
  painter_.drawPixmap(target, pictures_.guideCenter, QRectF(pictures_.guideCenter.rect()));
}

void TutorialPainter::paintMockPanel(const TutorialState& state,
                                     const std::vector<std::vector<DemoWindow>>& windows) {
  // There is one band per group, so bands[group] below is always in range.
  const std::vector<QRectF> bands = panelBands(state, windows);
  painter_.setPen(Qt::NoPen);
  for (std::size_t group = 0; group < windows.size(); ++group) {
    const bool selectedGroup = static_cast<std::int32_t>(group) == state.groupIndex;
    painter_.fillRect(bands[group],
                      withOpacity(TutorialColours::gray, selectedGroup ? kSelectedBand : kBand));
    qreal x = bands[group].left();
    for (std::size_t window = 0; window < windows[group].size(); ++window) {
      const qreal side = squareSide(state, group, window);
      // The selected window gets 1.0, the rest of its group 0.8, and every other group 0.5.
      const qreal opacity = isSelected(state, group, window) ? kSelectedWindow
                            : selectedGroup                  ? kSelectedGroup
                                                             : kOtherGroup;
      // Squares start one padding in from the band's left edge and are centred vertically in the
      // band. x advances by side plus two paddings, exactly as bandContentWidth counted, so the
      // content never exceeds the band's width.
      const QRectF square(x + kPadding, bands[group].center().y() - side / 2, side, side);
      painter_.setBrush(
          withOpacity(TutorialColours::ofGroup(windows[group][window].colour), opacity));
      painter_.drawRoundedRect(square, kSquareRadius, kSquareRadius);
      x += side + 2 * kPadding;
    }
  }
}

}  // namespace tilora
