#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tilora {

class MenubarManager;

// The status item on the window system's side: the icon in the tray and the
// menu drawn from its owner's items. The view refreshes the owner
// (`menuWillOpen`) each time the menu is about to open and draws the items
// again. Main thread only.
class StatusItem {
 public:
  // Makes the status item for the menu's owner; null when the tray refuses one.
  using Factory = std::function<std::unique_ptr<StatusItem>(MenubarManager&)>;

  virtual ~StatusItem() = default;

  virtual void setVisible(bool visible) = 0;
  // Shows a short message from the icon (a notification or a balloon), for
  // something the user should know without opening a window.
  virtual void showMessage(const std::string& title, const std::string& text) = 0;
};

}  // namespace tilora
