#pragma once

#include <cstddef>
#include <map>

#include "platform/MouseMonitor.h"

namespace tilora {

// The mouse of the simulated desktop and the monitors on it. Main thread only.
class SimMouseMonitor : public MouseMonitor {
 public:
  MouseMonitorId addMouseMovedMonitor(Handler handler) override;
  void removeMonitor(MouseMonitorId id) override;

  // The user moves the mouse: every monitor installed at this moment sees the
  // movement, in the order they were installed, unless an earlier handler
  // removed it.
  void moveMouse();

  // Monitors installed and not yet removed.
  std::size_t monitorCount() const { return monitors_.size(); }

 private:
  // Ordered by identifier, which is the order of installation.
  std::map<MouseMonitorId, Handler> monitors_;
  MouseMonitorId nextId_ = 1;
};

}  // namespace tilora
