/*
 * Installs itself as an event filter on the whole application when made, and removes it when
 * destroyed if the application still exists. Monitor ids are counted up from 1.
 */
#include "platform/qt/QtMouseMonitor.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>
#include <vector>

namespace tilora {

QtMouseMonitor::QtMouseMonitor() {
  QCoreApplication::instance()->installEventFilter(this);
}

QtMouseMonitor::~QtMouseMonitor() {
  if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

MouseMonitorId QtMouseMonitor::addMouseMovedMonitor(Handler handler) {
  MouseMonitorId id = nextId_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void QtMouseMonitor::removeMonitor(MouseMonitorId id) {
  handlers_.erase(id);
}

bool QtMouseMonitor::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::MouseMove || handlers_.empty()) return false;
  // A handler may remove itself or another monitor while they run.
  std::vector<MouseMonitorId> ids;
  // Ids are copied and each is looked up again before its call. A handler removed during the round
  // is skipped, and one added during it waits for the next move.
  for (const auto& [id, handler] : handlers_) ids.push_back(id);
  for (MouseMonitorId id : ids) {
    auto found = handlers_.find(id);
    if (found != handlers_.end()) found->second();
  }
  return false;
}

}  // namespace tilora
