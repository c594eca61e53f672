#pragma once

#include <QSocketNotifier>
#include <functional>

namespace tilora {

// Reads a connection on Qt's event loop: `dispatch` runs on the main thread
// whenever the descriptor is readable, and once more each time the loop is
// about to sleep, so that events a reply wait left queued are not kept waiting.
class SocketPump {
 public:
  SocketPump(int descriptor, std::function<void()> dispatch);
  SocketPump(const SocketPump&) = delete;
  SocketPump& operator=(const SocketPump&) = delete;
  ~SocketPump();

 private:
  std::function<void()> dispatch_;
  QSocketNotifier notifier_;
  QMetaObject::Connection beforeSleep_;
};

}  // namespace tilora
