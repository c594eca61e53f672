#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MenuItem.h"
#include "app/StatusItem.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "preferences/AppVersion.h"
#include "store/AppCatalogue.h"
#include "store/Settings.h"

namespace tilora {

// Owns the status item and its menu: builds the items once at start-up,
// refreshes the quick-config and move-to-display items each time the menu
// opens, and carries out what the items are chosen for. Created once and kept
// for the life of the process. Main thread only.
class MenubarManager {
 public:
  // What the items reach; every reference outlives the manager.
  struct Links {
    Settings& settings;
    LayoutManager& layout;
    const AppCatalogue& catalogue;
    Desktop& desktop;
    // Announces every valid known window to the layout store again.
    std::function<void()> layoutAllWindows;
    // Asks the shortcut store to show the quick-config panel for the window.
    std::function<void(WindowRef)> showQuickConfig;
    std::function<void()> showPreferences;
    // Checks for updates now, in the foreground.
    std::function<void()> checkUpdates;
    std::function<void()> quit;
  };

  // The tag of the move-to-display item.
  static constexpr std::int64_t kMoveToDisplayTag = std::numeric_limits<std::int64_t>::max();
  // The side, in points, of the quick-config item's application icon.
  static constexpr int kQuickConfigIconSide = 20;

  MenubarManager(Links links, AppVersion version);
  MenubarManager(const MenubarManager&) = delete;
  MenubarManager& operator=(const MenubarManager&) = delete;

  // Builds the menu and the status item (through `makeStatusItem`), shown
  // unless the user hid the icon.
  void setUp(const StatusItem::Factory& makeStatusItem);
  // The menu is about to open: follows the front-most window and the screens.
  void menuWillOpen();
  // Stores whether the icon is hidden and shows or hides it accordingly.
  void setMenubarIconHide(bool hide);
  // Tells the user something in plain words: on standard error, and from the
  // icon while it shows.
  void notify(const std::string& title, const std::string& text);
  // Shows it from the icon only, when it shows: for what was already said on
  // standard error.
  void showOnIcon(const std::string& title, const std::string& text);

  const std::vector<MenuItem>& items() const { return items_; }
  // Whether the status item exists and shows its icon.
  bool isIconVisible() const { return statusBarItem_ && iconVisible_; }

  // Carries out the command of the item at `index` (the sender).
  void trigger(std::size_t index);

  // The item commands.
  void toggleAutoLayout(MenuItem& sender);
  void layoutAll();
  void layoutWindow(const std::optional<LayoutMode>& mode);
  void quickConfig();
  void showPreferences();
  void checkUpdates();
  void quit();

  // The status item's picture.
  static constexpr const char* kStatusIconName = "menu";

 private:
  void buildItems();
  void addLayoutItems();
  void refreshQuickConfigItem();
  void refreshMoveToDisplayItem();
  // The name of the screen after the front-most window's; none when any step fails.
  std::optional<std::string> nextScreenName() const;
  MenuItem* itemTagged(std::int64_t tag);

  Links links_;
  AppVersion version_;
  std::vector<MenuItem> items_;
  std::optional<std::size_t> quickConfigItem_;
  std::optional<std::size_t> quickConfigSeparator_;
  std::unique_ptr<StatusItem> statusBarItem_;
  bool iconVisible_ = false;
};

}  // namespace tilora
