/*
 * post queues a task on the context object's thread. postAfter starts a single-shot timer there,
 * directly on that thread or through a queued call from any other. Waits beyond QTimer's int range
 * are split into chained timers. Cancellation is checked only when a task or timer is about to
 * run.
 */
#include "platform/qt/QtScheduler.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace tilora {

namespace {

// QTimer counts in int milliseconds (about 24 days); longer waits are chained.
constexpr double kLongestWait = INT_MAX / 1000.0;

int toMilliseconds(double seconds) {
  // Rounded up, so a timer never fires early: 0.0015 s gives 2 ms. A negative wait gives 0.
  return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, kLongestWait) * 1000.0));
}

}  // namespace

QtScheduler::QtScheduler() : start_(std::chrono::steady_clock::now()) {}

Cancellable QtScheduler::post(Task task) {
  Cancellable handle;
  QMetaObject::invokeMethod(
      &context_,
      [task = std::move(task), handle] {
        if (!handle.isCancelled()) task();
      },
      Qt::QueuedConnection);
  return handle;
}

Cancellable QtScheduler::postAfter(double seconds, Task task) {
  Cancellable handle;
  // The timer must be started on the context's thread, so a call from another thread queues the
  // start there.
  if (QThread::currentThread() == context_.thread()) {
    startTimer(seconds, std::move(task), handle);
  } else {
    QMetaObject::invokeMethod(
        &context_,
        [this, seconds, task = std::move(task), handle]() mutable {
          startTimer(seconds, std::move(task), handle);
        },
        Qt::QueuedConnection);
  }
  return handle;
}

double QtScheduler::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void QtScheduler::startTimer(double seconds, Task task, Cancellable handle) {
  // For 3,000,000 s the first timer waits kLongestWait, about 2,147,484 s, and on firing starts
  // another for the remaining about 852,516 s.
  double wait = std::min(seconds, kLongestWait);
  double rest = seconds - wait;
  QTimer::singleShot(toMilliseconds(wait), Qt::PreciseTimer, &context_,
                     [this, rest, task = std::move(task), handle]() mutable {
                       if (handle.isCancelled()) return;
                       if (rest > 0) {
                         startTimer(rest, std::move(task), handle);
                       } else {
                         task();
                       }
                     });
}

}  // namespace tilora
