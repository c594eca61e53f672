#pragma once

#include "workinggroup/WorkingGroupPanelView.h"

namespace tilora {

// The working-group panel until it is drawn: a window that is never on
// screen. The working group still switches windows with the keyboard — the
// chosen window is raised when the modifier is released — only without a picture.
class UndrawnPanelView : public WorkingGroupPanelView {
 public:
  void setFrame(Rect) override {}
  void show() override {}
  void hide() override {}
  void fadeIn(double) override {}
  void activateApplication() override {}
  void stateChanged(const WorkingGroupState&) override {}
};

}  // namespace tilora
