#include "workinggroup/views/WorkingGroupPanelWindow.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "workinggroup/WorkingGroupAddMenu.h"
#include "workinggroup/views/PanelPainter.h"

namespace tilora {

using namespace WorkingGroupActions;

namespace {

// The system's default padding around the "Number of groups" menu.
constexpr int kMenuPadding = 16;
constexpr int kAppIconSide = 32;
constexpr int kMaxGroupCount = WorkingGroupState::maxGroupCount - 1;

// One notch of a mouse wheel, in its eighths of a degree.
constexpr double kWheelNotch = 120;

QFont countLabelFont() {
  QFont font;
  font.setPixelSize(13);
  return font;
}

// An ease-in: slow at first, arriving at full speed.
QEasingCurve easeIn() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment({0.42, 0}, {1, 1}, {1, 1});
  return curve;
}

// The selected row and its leading padding: the rows glide when either changes.
std::optional<std::pair<int, double>> selectedRow(const WorkingGroupPanelContent& content) {
  for (const auto& row : content.rows) {
    if (row.selected) return std::pair{row.position, row.leadingPadding};
  }
  return std::nullopt;
}

// How far the wheel moves a row's tiles toward its leading edge: a notch moves
// one tile, a touchpad its own pixels; a wheel turned down or right scrolls on.
double wheelScroll(const QWheelEvent& event, const PanelRowMetrics& m) {
  const QPoint pixels = event.pixelDelta();
  const QPoint angle = event.angleDelta();
  auto along = [](QPoint delta) {
    return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
  };
  if (!pixels.isNull()) return -along(pixels);
  return -along(angle) / kWheelNotch * m.pitch;
}

}  // namespace

// The panel's material is the dimmed layer it draws its rows on.
constexpr double kMaterialOpacity = 0.6;

WorkingGroupPanelWindow::WorkingGroupPanelWindow(Rect frame, Links links, Compositor& compositor)
    : OverlayWindow(compositor.isRunning()),
      links_(std::move(links)),
      compositor_(compositor),
      compositorChanges_(
          compositor.addChangeHandler([this](bool running) { setCompositing(running); })),
      icons_([&catalogue = links_.catalogue](const std::string& id, int side) {
        return catalogue.appIcon(id, side);
      }),
      apps_(links_.catalogue),
      countMenu_(this) {
  setMouseTracking(true);
  rowMotion_.setDuration(kRowMotionMilliseconds);
  rowMotion_.setStartValue(0.0);
  rowMotion_.setEndValue(1.0);
  rowMotion_.setEasingCurve(easeIn());
  QObject::connect(&rowMotion_, &QVariantAnimation::valueChanged, this,
                   [this](const QVariant& progress) { moveRows(progress.toDouble()); });
  QObject::connect(&rowMotion_, &QVariantAnimation::finished, this, [this] { moveRows(1); });
  fillCountMenu();
  setFrame(frame);
}

WorkingGroupPanelWindow::~WorkingGroupPanelWindow() {
  compositor_.removeChangeHandler(compositorChanges_);
}

WorkingGroupPanelView::Factory WorkingGroupPanelWindow::factory(Compositor& compositor) {
  return [&compositor](Rect frame, Links links) {
    return std::make_unique<WorkingGroupPanelWindow>(frame, std::move(links), compositor);
  };
}

void WorkingGroupPanelWindow::setFrame(Rect frame) {
  setFrameInRootPixels(frame);
}

double WorkingGroupPanelWindow::contentWidth() const {
  return width();
}

// The tiles on screen watch for the first mouse movement, which lets
// hovering move the selection.
void WorkingGroupPanelWindow::show() {
  showNow();
  links_.installMouseMovedMonitor();
}

void WorkingGroupPanelWindow::hide() {
  countMenu_.hide();
  if (addMenu_) addMenu_->hide();
  hovered_.reset();
  hideNow();
  scroll_.clear();
  relayout();
}

void WorkingGroupPanelWindow::stateChanged(const WorkingGroupState& state) {
  auto content = WorkingGroupPanelContent::of(
      state, links_.knownWindows(), [this](const std::string& id) { return apps_.contains(id); });
  const bool glide = selectedRow(content) != selectedRow(content_);
  content_ = std::move(content);
  relayout(glide);
}

QRect WorkingGroupPanelWindow::countLabelRect() const {
  const QFontMetrics metrics(countLabelFont());
  return {kMenuPadding, kMenuPadding, metrics.horizontalAdvance(countLabel()), metrics.height()};
}

void WorkingGroupPanelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), materialColor(kMaterialOpacity));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  PanelPainter rows(painter, icons_);
  for (std::size_t i = 0; i < content_.rows.size() && i < layout_.rows.size(); ++i) {
    rows.paintRow(content_.rows[i], layout_.rows[i], hovered_);
  }
  painter.setFont(countLabelFont());
  painter.setPen(QColor(255, 255, 255, 230));
  painter.drawText(countLabelRect(), Qt::AlignLeft | Qt::AlignVCenter, countLabel());
}

void WorkingGroupPanelWindow::resizeEvent(QResizeEvent* event) {
  OverlayWindow::resizeEvent(event);
  relayout();
}

void WorkingGroupPanelWindow::mouseMoveEvent(QMouseEvent* event) {
  hoverAt(event->position());
  OverlayWindow::mouseMoveEvent(event);
}

void WorkingGroupPanelWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) clickAt(event->position());
}

// A panel that appears under the pointer hovers the tile there; the store
// selects it only once the mouse moves.
void WorkingGroupPanelWindow::enterEvent(QEnterEvent* event) {
  hoverAt(event->position());
}

void WorkingGroupPanelWindow::leaveEvent(QEvent*) {
  setHovered(std::nullopt);
}

// The row under the pointer scrolls at once, and the tile now under the
// pointer is the hovered one.
void WorkingGroupPanelWindow::wheelEvent(QWheelEvent* event) {
  const QPointF at = event->position();
  const auto* row = layout_.rowAt({at.x(), at.y()});
  if (!row) return;
  double& offset = scroll_[row->position];
  offset = row->clampScroll(row->clampScroll(offset) +
                            wheelScroll(*event, PanelRowMetrics::of(row->large)));
  relayout();
  hoverAt(at);
  event->accept();
}

// Only a panel on screen over a compositor glides; it sets out from where its
// rows are drawn, even halfway through another glide.
void WorkingGroupPanelWindow::relayout(bool glide) {
  final_ = WorkingGroupPanelLayout::of(content_, {double(width()), double(height())}, scroll_);
  rowMotion_.stop();
  if (glide && compositing() && isVisible()) {
    from_ = layout_;
    moveRows(0);
    rowMotion_.start();
  } else {
    layout_ = final_;
  }
  update();
}

void WorkingGroupPanelWindow::moveRows(double progress) {
  layout_ = WorkingGroupPanelLayout::between(from_, final_, progress);
  update();
}

void WorkingGroupPanelWindow::hoverAt(QPointF point) {
  const auto hit = layout_.hit({point.x(), point.y()});
  const bool onTile = hit.kind == WorkingGroupPanelLayout::Hit::Kind::tile ||
                      hit.kind == WorkingGroupPanelLayout::Hit::Kind::remove;
  setHovered(onTile ? hit.id : std::nullopt);
}

// Entering a tile tells the store which window is under the pointer; leaving
// every tile tells it none is.
void WorkingGroupPanelWindow::setHovered(std::optional<Uuid> id) {
  if (hovered_ == id) return;
  hovered_ = id;
  update();
  links_.send(WindowHoving{id});
}

void WorkingGroupPanelWindow::clickAt(QPointF point) {
  using Kind = WorkingGroupPanelLayout::Hit::Kind;
  if (countLabelRect().contains(point.toPoint())) return openCountMenu();
  const auto hit = layout_.hit({point.x(), point.y()});
  switch (hit.kind) {
    case Kind::tile:
      return links_.send(FrontmostWindow{*hit.id});
    case Kind::remove:
      return links_.send(RemoveFromGroup{*hit.id});
    case Kind::addTile:
      for (const auto& row : layout_.rows) {
        if (row.position == hit.position && row.addTile)
          return openAddMenu(hit.position, *row.addTile);
      }
      return;
    case Kind::background:
      return links_.hidePanel();
  }
}

// One submenu per running application, listing its windows; a window
// already in the group is disabled.
void WorkingGroupPanelWindow::openAddMenu(int position, const Rect& tile) {
  std::vector<Uuid> members;
  for (const auto& row : content_.rows) {
    if (row.position != position) continue;
    for (const auto& shown : row.tiles) members.push_back(shown.id);
  }
  const auto menu =
      WorkingGroupAddMenu::of(members, links_.catalogue.runningApps(), links_.knownWindows());
  addMenu_ = std::make_unique<QMenu>(this);
  for (const auto& app : menu.apps) {
    QMenu* sub = addMenu_->addMenu(QIcon(icons_.appIcon(app.app.bundleID, kAppIconSide)),
                                   QString::fromStdString(app.app.name));
    for (const auto& window : app.windows) {
      QAction* item = sub->addAction(QString::fromStdString(window.title));
      item->setEnabled(window.enabled);
      WindowRef ref = window.window;
      QObject::connect(item, &QAction::triggered, this, [this, ref, position] {
        links_.send(AddToGroup{ref, position});
      });
    }
  }
  addMenu_->popup(mapToGlobal(QPointF(tile.x, tile.maxY()).toPoint()));
}

void WorkingGroupPanelWindow::openCountMenu() {
  countMenu_.popup(mapToGlobal(countLabelRect().bottomLeft()));
}

void WorkingGroupPanelWindow::fillCountMenu() {
  for (int n = 1; n <= kMaxGroupCount; ++n) {
    QAction* item = countMenu_.addAction(QString::number(n));
    QObject::connect(item, &QAction::triggered, this,
                     [this, n] { links_.send(UpdateUserMaxGroupNum{n}); });
  }
}

QString WorkingGroupPanelWindow::countLabel() const {
  return QStringLiteral("Number of groups: %1 ▼").arg(content_.userMaxGroupNum);
}

}  // namespace tilora
