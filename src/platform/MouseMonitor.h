#pragma once

#include <cstdint>
#include <functional>

namespace tilora {

// Names an installed monitor until it is removed.
using MouseMonitorId = std::uint64_t;

// Local (in-process) monitors of mouse movement: a monitor's handler sees each
// mouse-moved event that reaches this program's windows, and the event then
// goes on unchanged. Main thread only; handlers run there.
class MouseMonitor {
 public:
  using Handler = std::function<void()>;

  virtual ~MouseMonitor() = default;

  virtual MouseMonitorId addMouseMovedMonitor(Handler handler) = 0;
  // Stops the monitor; a handler may remove its own. Removing a monitor that
  // is already gone does nothing.
  virtual void removeMonitor(MouseMonitorId id) = 0;
};

}  // namespace tilora
