#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/WindowObservation.h"
#include "store/AppCatalogue.h"
#include "workinggroup/WorkingGroupAction.h"
#include "workinggroup/WorkingGroupState.h"

namespace tilora {

// The switching panel's window: borderless, transparent, at floating level,
// drawing the working group's state. It is made once and then shown and
// hidden again and again; hiding keeps it and its content. Main thread only.
class WorkingGroupPanelView {
 public:
  // What the panel reaches besides the state it draws; every reference
  // outlives the panel.
  struct Links {
    // Sends an action to the working group store.
    std::function<void(WorkingGroupAction)> send;
    // Hides the panel without raising anything (a click on its background).
    std::function<void()> hidePanel;
    // A window tile is on screen: watch for the first mouse movement.
    std::function<void()> installMouseMovedMonitor;
    // The known windows in the observation layer's order; empty before
    // window observation is ready.
    std::function<std::vector<WindowRef>()> knownWindows;
    // Application names and icons, and the running applications.
    const AppCatalogue& catalogue;
  };

  // Makes the window with this content rectangle (program coordinates), not
  // yet visible.
  using Factory = std::function<std::unique_ptr<WorkingGroupPanelView>(Rect frame, Links links)>;

  virtual ~WorkingGroupPanelView() = default;

  // Moves and sizes the window and redraws it.
  virtual void setFrame(Rect frame) = 0;
  // Width of the window in the units its rows are laid out in: the rows
  // span it, and the selected row scrolls when its tiles overflow it.
  virtual double contentWidth() const = 0;
  // Orders the window to the front and makes it visible.
  virtual void show() = 0;
  // Makes the window invisible, and any menu opened from it; it is not closed.
  virtual void hide() = 0;
  // Sets the window's opacity to 0 and animates it to 1 over `seconds`.
  virtual void fadeIn(double seconds) = 0;
  // Brings this program to the front, whatever application is active.
  virtual void activateApplication() = 0;
  // The working group's state changed: the panel draws the new one.
  virtual void stateChanged(const WorkingGroupState& state) = 0;
};

}  // namespace tilora
