/*
 * Builds the Qt preference window: a sidebar listing the panes in kSidebar order beside a stacked
 * widget that holds one pane per entry. The pages are added in the same order, so a sidebar row
 * and a stack index name the same pane. select() only moves the sidebar selection, and
 * selectionChanged then shows the pane. When the selection is emptied, selectionChanged restores
 * the last row. Closing the window reports to the owner through intents_.closed, and the
 * destructor deletes the panes at once but leaves the window for later deletion.
 */
#include "preferences/views/PreferenceWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <array>
#include <utility>

#include "platform/qt/ClosableWindow.h"
#include "platform/qt/ScreenPixels.h"
#include "preferences/views/PreferencePanes.h"
#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

constexpr QSize kMinimumSize{880, 500};
constexpr int kSidebarMinimumWidth = 160;
constexpr int kSidebarMaximumWidth = 220;
constexpr int kSidebarIconSide = 18;

struct SidebarEntry {
  PreferenceType pane;
  const char* label;
  std::string_view symbol;
};

// Order of the sidebar; an entry's index is both its sidebar row and its stack index. usage has no
// entry, so rowOf gives none for it.
constexpr std::array kSidebar{
    SidebarEntry{PreferenceType::general, "General", "slider.horizontal.3"},
    SidebarEntry{PreferenceType::hotkeys, "Hotkeys", "command"},
    SidebarEntry{PreferenceType::workingGroup, "Working group", "square.grid.4x3.fill"},
    SidebarEntry{PreferenceType::rules, "Rules", "rectangle.lefthalf.inset.fill.arrow.left"},
    SidebarEntry{PreferenceType::mainWindow, "Main window", "macwindow"},
    SidebarEntry{PreferenceType::excluded, "Excluded", "nosign"},
    SidebarEntry{PreferenceType::about, "About", "heart"},
};

// The sidebar row of `pane`; none for a pane the sidebar does not list.
std::optional<int> rowOf(PreferenceType pane) {
  for (std::size_t row = 0; row < kSidebar.size(); ++row) {
    // A linear search is enough for seven entries.
    if (kSidebar[row].pane == pane) return static_cast<int>(row);
  }
  return std::nullopt;
}

}  // namespace

PreferenceWindow::PreferenceWindow(PreferenceType pane, Rect frame, PreferenceLinks& links,
                                   Intents intents)
    : intents_(std::move(intents)),
      window_(new ClosableWindow([this] {
        // Calls a copy of the callback, which stays valid even if the call destroys this view and
        // intents_ with it.
        if (auto closed = intents_.closed) closed();
      })),
      sidebar_(new QListWidget(window_)),
      panes_(new QStackedWidget(window_)) {
  window_->setWindowTitle(QStringLiteral("Tilora preferences"));
  // Closing this window never quits the application, even when it is the last window open.
  window_->setAttribute(Qt::WA_QuitOnClose, false);
  window_->setMinimumSize(kMinimumSize);
  window_->setGeometry(ScreenPixels::toLogical(frame));

  buildSidebar();
  for (const SidebarEntry& entry : kSidebar) {
    // makePane gives nullptr only for usage, which kSidebar leaves out, so each entry adds exactly
    // one page.
    panes_->addWidget(makePane(entry.pane, links, [this](PreferenceType other) { select(other); }));
  }
  auto* columns = new QHBoxLayout(window_);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(sidebar_);
  columns->addWidget(panes_, 1);

  QObject::connect(sidebar_, &QListWidget::itemSelectionChanged, sidebar_,
                   [this] { selectionChanged(); });
  // A pane the sidebar does not list, such as usage, opens General instead.
  select(rowOf(pane) ? pane : PreferenceType::general);
}

// The panes go at once, not with the window: some work through the window's
// preference store, which goes right after this view.
PreferenceWindow::~PreferenceWindow() {
  // window_ is a QPointer, so it reads null once the window has been destroyed, and its children
  // went with it.
  if (!window_) return;
  // Disconnected first, so no selection change during teardown reaches selectionChanged on this
  // half-destroyed view.
  QObject::disconnect(sidebar_, &QListWidget::itemSelectionChanged, nullptr, nullptr);
  delete panes_;
  window_->forget();
  window_->hide();
  window_->deleteLater();
}

PreferenceWindowView::Factory PreferenceWindow::factory() {
  return [](PreferenceType pane, Rect frame, PreferenceLinks& links, Intents intents) {
    return std::make_unique<PreferenceWindow>(pane, frame, links, std::move(intents));
  };
}

QWidget& PreferenceWindow::window() {
  return *window_;
}

void PreferenceWindow::show() {
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void PreferenceWindow::select(PreferenceType pane) {
  // Setting the row fires itemSelectionChanged, which shows the pane; a pane without a row changes
  // nothing.
  if (auto row = rowOf(pane)) sidebar_->setCurrentRow(*row, QItemSelectionModel::ClearAndSelect);
}

std::optional<PreferenceType> PreferenceWindow::selection() const {
  const QList<QListWidgetItem*> selected = sidebar_->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  // The row indexes kSidebar directly, because the rows were added in kSidebar order.
  return kSidebar[static_cast<std::size_t>(sidebar_->row(selected.front()))].pane;
}

void PreferenceWindow::buildSidebar() {
  sidebar_->setObjectName(QStringLiteral("sidebar"));
  sidebar_->setMinimumWidth(kSidebarMinimumWidth);
  sidebar_->setMaximumWidth(kSidebarMaximumWidth);
  sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
  sidebar_->setIconSize(QSize(kSidebarIconSide, kSidebarIconSide));
  // The symbols take the list's text colour once, at build time.
  const QColor symbolColour = sidebar_->palette().color(QPalette::Text);
  for (const SidebarEntry& entry : kSidebar) {
    sidebar_->addItem(new QListWidgetItem(symbolIcon(entry.symbol, symbolColour),
                                          QString::fromUtf8(entry.label)));
  }
}

// Nothing selected (a click outside the rows): the pane selected last is
// selected again. Otherwise the selected pane is shown.
void PreferenceWindow::selectionChanged() {
  const QList<QListWidgetItem*> selected = sidebar_->selectedItems();
  if (selected.isEmpty()) {
    // For example, with row 3 shown, a click below the seven rows empties the selection. Row 3 is
    // then selected again, which re-enters here with a selection and shows row 3.
    sidebar_->setCurrentRow(preSelection_, QItemSelectionModel::ClearAndSelect);
    return;
  }
  preSelection_ = sidebar_->row(selected.front());
  panes_->setCurrentIndex(preSelection_);
}

}  // namespace tilora
