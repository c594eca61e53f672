#include "platform/sim/SimMouseMonitor.h"

#include <utility>
#include <vector>

namespace tilora {

MouseMonitorId SimMouseMonitor::addMouseMovedMonitor(Handler handler) {
  const MouseMonitorId id = nextId_++;
  monitors_.emplace(id, std::move(handler));
  return id;
}

void SimMouseMonitor::removeMonitor(MouseMonitorId id) {
  monitors_.erase(id);
}

void SimMouseMonitor::moveMouse() {
  std::vector<MouseMonitorId> installed;
  for (const auto& [id, handler] : monitors_) installed.push_back(id);
  for (MouseMonitorId id : installed) {
    auto found = monitors_.find(id);
    if (found == monitors_.end()) continue;
    // A copy: the handler may remove its own monitor while it runs.
    Handler handler = found->second;
    handler();
  }
}

}  // namespace tilora
