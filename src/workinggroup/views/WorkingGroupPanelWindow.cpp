#include "workinggroup/views/WorkingGroupPanelWindow.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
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

QFont countLabelFont() {
  QFont font;
  font.setPixelSize(13);
  return font;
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
}

void WorkingGroupPanelWindow::stateChanged(const WorkingGroupState& state) {
  content_ = WorkingGroupPanelContent::of(
      state, links_.knownWindows(), [this](const std::string& id) { return apps_.contains(id); });
  relayout();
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

void WorkingGroupPanelWindow::relayout() {
  layout_ = WorkingGroupPanelLayout::of(content_, {double(width()), double(height())});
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
