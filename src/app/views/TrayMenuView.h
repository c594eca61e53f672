#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <string>
#include <vector>

#include "app/MenubarManager.h"
#include "app/StatusItem.h"

class QAction;

namespace tilora {

// The status item in the system tray: the icon and a menu drawn from the
// menu's owner. Each time the menu is about to open, the owner refreshes its
// items and the menu takes them over; choosing an item runs its command.
class TrayMenuView : public StatusItem {
 public:
  explicit TrayMenuView(MenubarManager& manager);
  TrayMenuView(const TrayMenuView&) = delete;
  TrayMenuView& operator=(const TrayMenuView&) = delete;

  static std::unique_ptr<StatusItem> make(MenubarManager& manager);

  void setVisible(bool visible) override;
  void showMessage(const std::string& title, const std::string& text) override;

  QMenu& menu() { return menu_; }
  QSystemTrayIcon& trayIcon() { return tray_; }

 private:
  void addAction(std::size_t index);
  // Copies the owner's items onto the menu's entries.
  void refresh();

  MenubarManager& manager_;
  QMenu menu_;
  QSystemTrayIcon tray_;
  // One entry per item of the owner, in the same order.
  std::vector<QAction*> actions_;
};

}  // namespace tilora
