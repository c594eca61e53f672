/*
 * Runs `dispatch` when the descriptor turns readable and, through the event dispatcher's
 * aboutToBlock signal, each time the loop is about to sleep; the destructor breaks that second
 * connection.
 */
#include "platform/qt/SocketPump.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <utility>

namespace tilora {

SocketPump::SocketPump(int descriptor, std::function<void()> dispatch)
    : dispatch_(std::move(dispatch)), notifier_(descriptor, QSocketNotifier::Read) {
  QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { dispatch_(); });
  // Without a dispatcher, only readability triggers dispatch.
  if (auto* loop = QAbstractEventDispatcher::instance()) {
    beforeSleep_ = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &notifier_,
                                    [this] { dispatch_(); });
  }
}

SocketPump::~SocketPump() {
  QObject::disconnect(beforeSleep_);
}

}  // namespace tilora
