#pragma once

#include <functional>
#include <memory>

#include "platform/Geometry.h"
#include "workinggroup/WorkingGroupState.h"

namespace tilora {

// The switching panel's window: borderless, transparent, at floating level,
// drawing the working group's state. It is made once and then shown and
// hidden again and again; hiding keeps it and its content. Main thread only.
class WorkingGroupPanelView {
 public:
  // Makes the window with this content rectangle (program coordinates), not
  // yet visible.
  using Factory = std::function<std::unique_ptr<WorkingGroupPanelView>(Rect frame)>;

  virtual ~WorkingGroupPanelView() = default;

  // Moves and sizes the window and redraws it.
  virtual void setFrame(Rect frame) = 0;
  // Orders the window to the front and makes it visible.
  virtual void show() = 0;
  // Makes the window invisible; it is not closed.
  virtual void hide() = 0;
  // Sets the window's opacity to 0 and animates it to 1 over `seconds`.
  virtual void fadeIn(double seconds) = 0;
  // Brings this program to the front, whatever application is active.
  virtual void activateApplication() = 0;
  // The working group's state changed: the panel draws the new one.
  virtual void stateChanged(const WorkingGroupState& state) = 0;
};

}  // namespace tilora
