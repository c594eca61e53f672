#pragma once

#include "platform/RunningApplications.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

// The processes with windows on _NET_CLIENT_LIST (windows grouped as window
// observation groups them), in the order of their first window. A process is
// regular when at least one of its windows is a normal window not marked
// _NET_WM_STATE_SKIP_TASKBAR. Asks the server afresh on every call.
class X11RunningApplications : public RunningApplications {
 public:
  explicit X11RunningApplications(X11Connection& connection) : x_(connection) {}

  std::vector<RunningApplication> runningApplications() const override;

 private:
  X11Connection& x_;
};

}  // namespace tilora
