/*
 * Shows the manager's menu items in a system tray icon's menu. Construction makes one action per
 * item, in order. refresh keeps those actions in step with the items. Before every opening, the
 * manager may update its items, and refresh then copies their titles, states and icons onto the
 * actions. Choosing an action passes its index back to the manager and refreshes again.
 */
#include "app/views/TrayMenuView.h"

#include <QAction>
#include <QKeySequence>
#include <QPalette>

#include "app/views/MenuArtwork.h"

namespace tilora {

namespace {

// A key equivalent as a shortcut with the desktop's menu modifier, Ctrl.
QKeySequence shortcutFor(const std::string& key) {
  if (key.empty()) return {};
  // The key "Q" becomes Ctrl+Q. An empty key gives an empty sequence, so the entry has no
  // shortcut.
  return QKeySequence(QStringLiteral("Ctrl+") + QString::fromStdString(key));
}

}  // namespace

TrayMenuView::TrayMenuView(MenubarManager& manager) : manager_(manager) {
  // Actions are made once, here. Afterwards refresh only updates them, for as many items as there
  // are actions.
  for (std::size_t i = 0; i < manager_.items().size(); ++i) addAction(i);
  refresh();
  // menuWillOpen runs before refresh so that the menu shows the items as the manager has just
  // updated them.
  QObject::connect(&menu_, &QMenu::aboutToShow, &menu_, [this] {
    manager_.menuWillOpen();
    refresh();
  });
  tray_.setIcon(MenuArtwork::trayIcon());
  tray_.setToolTip(QStringLiteral("Tilora"));
  tray_.setContextMenu(&menu_);
  // A left click opens the menu too, as a tray utility without a window should.
  QObject::connect(&tray_, &QSystemTrayIcon::activated, &menu_,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     // Trigger is the plain left click; the menu pops up at the centre of the tray
                     // icon's geometry.
                     if (reason == QSystemTrayIcon::Trigger) menu_.popup(tray_.geometry().center());
                   });
}

std::unique_ptr<StatusItem> TrayMenuView::make(MenubarManager& manager) {
  return std::make_unique<TrayMenuView>(manager);
}

void TrayMenuView::setVisible(bool visible) {
  tray_.setVisible(visible);
}

void TrayMenuView::showMessage(const std::string& title, const std::string& text) {
  tray_.showMessage(QString::fromStdString(title), QString::fromStdString(text),
                    QSystemTrayIcon::Warning);
}

void TrayMenuView::addAction(std::size_t index) {
  const MenuItem& item = manager_.items()[index];
  // Separators get an action too, so that index i in actions_ always matches item i.
  QAction* action = item.isSeparator ? menu_.addSeparator() : menu_.addAction(QString());
  if (!item.isSeparator) {
    // Only the toggle auto layout command is checkable.
    action->setCheckable(item.command == MenuCommand::toggleAutoLayout);
    action->setShortcut(shortcutFor(item.keyEquivalent));
    action->setShortcutVisibleInContextMenu(true);
    // The lambda captures the item's index, not the item itself. After the command runs, refresh
    // shows any state the command changed.
    QObject::connect(action, &QAction::triggered, &menu_, [this, index] {
      manager_.trigger(index);
      refresh();
    });
  }
  actions_.push_back(action);
}

void TrayMenuView::refresh() {
  // Icons are drawn in the menu's text colour so that they follow a light or dark palette.
  const QColor ink = menu_.palette().color(QPalette::WindowText);
  const auto& items = manager_.items();
  // Bounded by both sizes, so items added after construction are ignored rather than read past the
  // end of actions_.
  for (std::size_t i = 0; i < items.size() && i < actions_.size(); ++i) {
    const MenuItem& item = items[i];
    QAction* action = actions_[i];
    action->setVisible(!item.isHidden);
    if (item.isSeparator) continue;
    // A single "&" would mark a mnemonic; titles show it as typed.
    action->setText(QString::fromStdString(item.title).replace('&', QStringLiteral("&&")));
    action->setEnabled(item.isEnabled());
    action->setChecked(item.isChecked);
    action->setIcon(MenuArtwork::icon(item.iconName, ink));
  }
}

}  // namespace tilora
