#pragma once

#include <functional>

#include "app/control/ControlRequest.h"

namespace tilora {

struct Services;

// Carries out the commands later `tilora` processes send the running program,
// on the main thread, through the owners as the tray menu and the preference
// window do. A command the program cannot carry out now (no front-most window,
// not set up yet, an unknown mode or pane, a rules file with a bad entry)
// gets a failure answer and changes nothing.
class ControlCommands {
 public:
  ControlCommands(Services& services, std::function<void()> reopen);

  ControlAnswer handle(const ControlRequest& request);

 private:
  Services& services_;
  std::function<void()> reopen_;
};

}  // namespace tilora
