/*
 * Shows and edits, through the preference store, the applications excluded from handling. Every
 * edit is sent as an action, and the list is redrawn from store state when an apps or ruled-apps
 * response arrives. The Add menu feeds exclude in two ways: from the running-applications submenu,
 * or from the desktop-entry chooser through excludeEntryAt.
 */
#include "preferences/views/ExcludedPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

#include "preferences/AppLists.h"
#include "preferences/views/PaneHeader.h"
#include "preferences/views/PaneStyle.h"
#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

constexpr int kRemoveSide = 14;
constexpr int kRowHeight = 40;

// Only these two responses trigger a redraw. This pane ignores every other action the store
// reports.
bool changesApps(const PreferenceAction& action) {
  return std::holds_alternative<PreferenceActions::AppsResponse>(action) ||
         std::holds_alternative<PreferenceActions::RuledAppsResponse>(action);
}

QLabel* hintLabel() {
  auto* hint = new QLabel(QStringLiteral("Click the (+)Add button to start adding."));
  hint->setObjectName(QStringLiteral("excludedHint"));
  hint->setAlignment(Qt::AlignCenter);
  return hint;
}

}  // namespace

ExcludedPane::ExcludedPane(PreferenceStore& store, PreferenceLinks& links,
                           DesktopEntryChooser chooseEntry, QWidget* parent)
    : QWidget(parent),
      store_(store),
      catalogue_(*links.catalogue),
      chooseEntry_(std::move(chooseEntry)),
      icons_([this](const std::string& bundleID, int side) {
        return catalogue_.appIcon(bundleID, side);
      }),
      listOrHint_(new QStackedWidget),
      list_(new QListWidget) {
  QVBoxLayout* body = PaneHeader::buildForList(
      this, QStringLiteral("Excluded Applications"),
      QStringLiteral("Tilora will not handle the following applications."));
  list_->setObjectName(QStringLiteral("excludedList"));
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  // Page 0 of the stack is the hint and page 1 is the list. showApps picks between them by these
  // indexes.
  listOrHint_->addWidget(hintLabel());
  listOrHint_->addWidget(list_);
  body->addWidget(listOrHint_, 1);
  add_ = buildAddButton();
  body->addWidget(add_, 0, Qt::AlignLeft);

  showApps();
  observation_ = store_.observe([this](const PreferenceAction& action, const PreferenceState&) {
    if (changesApps(action)) showApps();
  });
}

ExcludedPane::~ExcludedPane() {
  // The observer's callback captures this, so it is cancelled here before the pane's members go
  // away.
  observation_.cancel();
}

QToolButton* ExcludedPane::buildAddButton() {
  auto* button = new QToolButton;
  button->setObjectName(QStringLiteral("addExcluded"));
  button->setText(QStringLiteral("Add"));
  button->setIcon(symbolIcon("plus.circle", palette().color(QPalette::ButtonText)));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  auto* menu = new QMenu(button);
  running_ = menu->addMenu(QStringLiteral("Select app from running apps"));
  QObject::connect(running_, &QMenu::aboutToShow, this, [this] { fillRunningApps(); });
  QObject::connect(menu->addAction(QStringLiteral("Select app from file system")),
                   &QAction::triggered, this, [this] {
                     chooseEntry_(this, catalogue_.applicationFolders(),
                                  [this](const std::string& path) { excludeEntryAt(path); });
                   });
  button->setMenu(menu);
  return button;
}

void ExcludedPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Redraws from the current state at once, then asks for fresh ruled apps and applications. Their
  // responses redraw the pane again through the observer.
  showApps();
  store_.send(PreferenceActions::AllRuledApp{});
  store_.send(PreferenceActions::AllApps{});
}

void ExcludedPane::exclude(const std::string& bundleID) {
  // exclusionAddition yields no action when the application is already excluded, so nothing is
  // sent twice.
  if (auto action = exclusionAddition(store_.state().ruledApps, bundleID)) {
    store_.send(std::move(*action));
  }
}

void ExcludedPane::excludeEntryAt(const std::string& path) {
  if (const auto app = catalogue_.appInfoAtPath(path)) exclude(app->bundleID);
}

// One entry per running application; those excluded already are ticked.
void ExcludedPane::fillRunningApps() {
  // The submenu is cleared and refilled every time it opens, so it reflects applications started
  // or quit since it last opened.
  running_->clear();
  const auto& ruledApps = store_.state().ruledApps;
  for (const AppInfo& app : catalogue_.runningApps()) {
    QAction* action = running_->addAction(QIcon(icons_.appIcon(app.bundleID, kIconSide)),
                                          QString::fromStdString(app.name));
    action->setCheckable(true);
    action->setChecked(isExcluded(ruledApps, app.bundleID));
    // Choosing an entry that is already ticked calls exclude, which sends nothing, so this menu
    // never removes an exclusion.
    QObject::connect(action, &QAction::triggered, this,
                     [this, bundleID = app.bundleID] { exclude(bundleID); });
  }
}

void ExcludedPane::showApps() {
  std::vector<AppInfo> apps =
      excludedApps(store_.state().ruledApps, store_.environment().appClient.lookUpApp);
  // The hint-or-list page is set before the comparison, so it stays right even when the rows are
  // not rebuilt.
  listOrHint_->setCurrentIndex(apps.empty() ? 0 : 1);
  // Equal lists return early, so repeated responses with the same applications leave the existing
  // rows untouched.
  if (apps == apps_) return;
  apps_ = std::move(apps);
  list_->clear();
  for (const AppInfo& app : apps_) {
    auto* item = new QListWidgetItem(list_);
    item->setSizeHint(QSize(0, kRowHeight));
    list_->setItemWidget(item, rowWidget(app));
  }
}

QWidget* ExcludedPane::rowWidget(const AppInfo& app) {
  auto* row = new QWidget;
  auto* columns = new QHBoxLayout(row);
  columns->setContentsMargins(4, 2, 8, 2);
  auto* icon = new QLabel;
  icon->setPixmap(icons_.appIcon(app.bundleID, kIconSide));
  columns->addWidget(icon);
  columns->addWidget(new QLabel(QString::fromStdString(app.name)), 1);
  auto* remove = new QToolButton;
  remove->setObjectName(QStringLiteral("remove:") + QString::fromStdString(app.bundleID));
  remove->setAutoRaise(true);
  remove->setIcon(symbolIcon("minus.circle", PaneStyle::kProblemRed));
  remove->setIconSize(QSize(kRemoveSide, kRemoveSide));
  remove->setToolTip(QStringLiteral("Remove"));
  // Removing sends ToggleExcluded for the row's application. The list itself changes only when a
  // later apps or ruled-apps response redraws it.
  QObject::connect(remove, &QToolButton::clicked, this, [this, bundleID = app.bundleID] {
    store_.send(PreferenceActions::ToggleExcluded{bundleID});
  });
  columns->addWidget(remove);
  return row;
}

}  // namespace tilora
