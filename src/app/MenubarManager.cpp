/*
 * Keeps the tray menu as a vector of MenuItem that the status item draws. setUp builds it once,
 * menuWillOpen patches the quick-config and move-to-display entries in place before each opening,
 * and trigger maps a chosen index to its command. The quick-config entries are remembered by index
 * and the move entry is found by its tag, so the order of items_ must not change after buildItems.
 * Settings are read at build time for the auto-layout check mark and the icon's visibility, and
 * written back by the toggle and the icon-hide setter.
 */
#include "app/MenubarManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "arch/DebugLog.h"
#include "layout/ScreenFrames.h"

namespace tilora {

namespace {

using C = LayoutMode::Case;

// The modes the menu offers for the front-most window, in menu order.
constexpr std::array kMenuModes{C::fullscreen,  C::topHalf, C::bottomHalf, C::leftHalf,
                                C::rightHalf,   C::topLeft, C::topRight,   C::bottomLeft,
                                C::bottomRight, C::center,  C::maximum};

MenuItem separator() {
  return MenuItem{.isSeparator = true};
}

MenuItem item(std::string title, MenuCommand command) {
  return MenuItem{.title = std::move(title), .command = command};
}

// The title also serves as the icon name, so each mode's picture is looked up by the mode's own
// title text.
MenuItem modeItem(LayoutMode mode) {
  std::string title(mode.title());
  return MenuItem{.title = title,
                  .command = MenuCommand::layoutWindow,
                  .iconName = title,
                  .representedMode = mode};
}

}  // namespace

MenubarManager::MenubarManager(Links links, AppVersion version)
    : links_(std::move(links)), version_(std::move(version)) {}

void MenubarManager::setUp(const StatusItem::Factory& makeStatusItem) {
  // Items are built before the factory runs, since the factory receives this manager.
  buildItems();
  statusBarItem_ = makeStatusItem(*this);
  // Without a status item the menu still exists, but isIconVisible stays false, so notify only
  // writes to standard error and showOnIcon shows nothing.
  if (!statusBarItem_) {
    debugLog("The tray refused the status item; the menu has no icon.");
    return;
  }
  iconVisible_ = !links_.settings.isMenubarIconHide();
  statusBarItem_->setVisible(iconVisible_);
}

void MenubarManager::notify(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "tilora: %s. %s\n", title.c_str(), text.c_str());
  showOnIcon(title, text);
}

void MenubarManager::showOnIcon(const std::string& title, const std::string& text) {
  if (isIconVisible()) statusBarItem_->showMessage(title, text);
}

void MenubarManager::buildItems() {
  items_.clear();
  // A header with no command, so it shows disabled. With version 1.2 and build 34 it reads "Tilora
  // 1.2(34)", with no space before the parenthesis.
  items_.push_back(item("Tilora " + version_.shortVersion + "(" + version_.buildNumber + ")",
                        MenuCommand::none));
  items_.push_back(separator());
  MenuItem autoLayout = item("Enable Auto Layout", MenuCommand::toggleAutoLayout);
  // The check mark reflects the stored setting when the menu is built; toggleAutoLayout keeps it
  // current afterwards.
  autoLayout.isChecked = !links_.settings.isAutoLayoutDisabled();
  items_.push_back(std::move(autoLayout));
  items_.push_back(separator());
  items_.push_back(item("Layout all", MenuCommand::layoutAll));
  items_.push_back(separator());
  addLayoutItems();
  items_.push_back(separator());

  MenuItem quick = item("Quick Config", MenuCommand::quickConfig);
  quick.keyEquivalent = "/";
  quick.isHidden = true;
  // The size is read before the push, so it is the new item's index.
  quickConfigItem_ = items_.size();
  items_.push_back(std::move(quick));
  MenuItem quickSeparator = separator();
  quickSeparator.isHidden = true;
  quickConfigSeparator_ = items_.size();
  items_.push_back(std::move(quickSeparator));

  MenuItem preferences = item("Preferences...", MenuCommand::showPreferences);
  preferences.keyEquivalent = ",";
  items_.push_back(std::move(preferences));
  items_.push_back(separator());
  items_.push_back(item("Check for Updates...", MenuCommand::checkUpdates));
  items_.push_back(separator());
  items_.push_back(item("Quit", MenuCommand::quit));
}

void MenubarManager::addLayoutItems() {
  items_.push_back(item("Layout Current Window", MenuCommand::none));
  for (C mode : kMenuModes) items_.push_back(modeItem(mode));
  // The move item exists only when two or more screens are present at build time. If there was one
  // screen at start-up, refreshMoveToDisplayItem finds no tagged item later, even after a second
  // screen appears.
  if (links_.desktop.screenServices.screens().size() < 2) return;
  LayoutMode move(C::moveToOtherScreen);
  MenuItem moveItem = modeItem(move);
  moveItem.title = "Move to Another Display";
  // The largest int64 sets this item apart from every other item, all of which keep the default
  // tag 0.
  moveItem.tag = kMoveToDisplayTag;
  moveItem.isHidden = true;
  items_.push_back(std::move(moveItem));
}

void MenubarManager::menuWillOpen() {
  refreshQuickConfigItem();
  refreshMoveToDisplayItem();
}

void MenubarManager::refreshQuickConfigItem() {
  // Both indexes are empty before buildItems, so an early call changes nothing.
  if (!quickConfigItem_ || !quickConfigSeparator_) return;
  MenuItem& quick = items_[*quickConfigItem_];
  std::optional<AppInfo> app;
  std::optional<std::string> bundleId;
  // The chain runs front-most window, application, bundle identifier, catalogue entry. Any missing
  // link hides both the item and its separator, and a hidden item keeps its last title and icon.
  if (const WindowRef& window = links_.layout.state().frontmostWindow) {
    if (auto application = window->application()) bundleId = application->bundleIdentifier();
  }
  if (bundleId) app = links_.catalogue.lookUpApp(*bundleId);
  bool shown = app.has_value();
  if (shown) {
    quick.title = "Quick config " + app->name;
    quick.iconName = links_.catalogue.appIcon(*bundleId, kQuickConfigIconSide);
  }
  quick.isHidden = !shown;
  items_[*quickConfigSeparator_].isHidden = !shown;
}

void MenubarManager::refreshMoveToDisplayItem() {
  MenuItem* move = itemTagged(kMoveToDisplayTag);
  if (!move) return;
  // When the screen count drops below two, the item is hidden again.
  if (links_.desktop.screenServices.screens().size() < 2) {
    move->isHidden = true;
    return;
  }
  std::optional<std::string> name = nextScreenName();
  // When no next screen can be named, the item keeps the state and title left by the previous
  // opening.
  if (!name) return;
  move->isHidden = false;
  move->title = "Move to " + *name;
}

std::optional<std::string> MenubarManager::nextScreenName() const {
  const WindowRef& window = links_.layout.state().frontmostWindow;
  if (!window) return std::nullopt;
  ScreenFrames frames(links_.desktop);
  ScreenRef screen = frames.screenOfWindow(*window);
  if (!screen) return std::nullopt;
  std::optional<ScreenId> native = screen->nativeScreen();
  if (!native) return std::nullopt;
  std::vector<NativeScreen> screens = links_.desktop.screenServices.screens();
  auto found = std::find_if(screens.begin(), screens.end(),
                            [&](const NativeScreen& s) { return s.id == *native; });
  if (found == screens.end()) return std::nullopt;
  // The index wraps around: with three screens and the window on the last (index 2), (2 + 1) % 3 =
  // 0 names the first screen.
  std::size_t next = (static_cast<std::size_t>(found - screens.begin()) + 1) % screens.size();
  return screens[next].localizedName;
}

MenuItem* MenubarManager::itemTagged(std::int64_t tag) {
  auto found =
      std::find_if(items_.begin(), items_.end(), [tag](const MenuItem& i) { return i.tag == tag; });
  return found == items_.end() ? nullptr : &*found;
}

void MenubarManager::setMenubarIconHide(bool hide) {
  links_.settings.setMenubarIconHide(hide);
  // iconVisible_ is updated even when there is no status item, so isIconVisible still needs both
  // to be true.
  iconVisible_ = !hide;
  if (statusBarItem_) statusBarItem_->setVisible(iconVisible_);
}

void MenubarManager::trigger(std::size_t index) {
  // An index past the end is ignored rather than read.
  if (index >= items_.size()) return;
  MenuItem& sender = items_[index];
  switch (sender.command) {
    case MenuCommand::none:
      return;
    case MenuCommand::toggleAutoLayout:
      return toggleAutoLayout(sender);
    case MenuCommand::layoutAll:
      return layoutAll();
    case MenuCommand::layoutWindow:
      // Only items built by modeItem carry a mode; for any other item the optional is empty and
      // layoutWindow does nothing.
      return layoutWindow(sender.representedMode);
    case MenuCommand::quickConfig:
      return quickConfig();
    case MenuCommand::showPreferences:
      return showPreferences();
    case MenuCommand::checkUpdates:
      return checkUpdates();
    case MenuCommand::quit:
      return quit();
  }
}

void MenubarManager::toggleAutoLayout(MenuItem& sender) {
  // The setting is flipped, then read back, so the check mark shows what the settings now hold.
  links_.settings.setAutoLayoutDisabled(!links_.settings.isAutoLayoutDisabled());
  sender.isChecked = !links_.settings.isAutoLayoutDisabled();
}

void MenubarManager::layoutAll() {
  links_.layoutAllWindows();
}

void MenubarManager::layoutWindow(const std::optional<LayoutMode>& mode) {
  // The chosen mode goes to the layout store as a request to lay out the front-most window.
  if (mode) links_.layout.send(LayoutAction::LayoutFrontmostWindow{*mode});
}

void MenubarManager::quickConfig() {
  // With no front-most window the item does nothing.
  if (WindowRef window = links_.layout.state().frontmostWindow) links_.showQuickConfig(window);
}

void MenubarManager::showPreferences() {
  links_.showPreferences();
}

void MenubarManager::checkUpdates() {
  links_.checkUpdates();
}

void MenubarManager::quit() {
  links_.quit();
}

}  // namespace tilora
