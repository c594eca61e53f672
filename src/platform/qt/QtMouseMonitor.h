#pragma once

#include <QObject>
#include <map>

#include "platform/MouseMonitor.h"

namespace tilora {

// Mouse-moved monitors over this program's own windows: every mouse move Qt
// delivers to any of them is shown to each monitor and then goes on unchanged.
class QtMouseMonitor : public MouseMonitor, private QObject {
 public:
  QtMouseMonitor();
  ~QtMouseMonitor() override;

  MouseMonitorId addMouseMovedMonitor(Handler handler) override;
  void removeMonitor(MouseMonitorId id) override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::map<MouseMonitorId, Handler> handlers_;
  MouseMonitorId nextId_ = 1;
};

}  // namespace tilora
