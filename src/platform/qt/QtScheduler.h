#pragma once

#include <QObject>
#include <chrono>

#include "arch/Scheduler.h"

namespace tilora {

// The main queue on Qt's event loop: tasks run on the thread of the loop that
// was running `exec()` when the scheduler was made (the main thread). `post`
// may be called from any thread; timers are precise single shots; the clock is
// monotonic, in seconds since the scheduler was made.
class QtScheduler : public Scheduler {
 public:
  QtScheduler();

  Cancellable post(Task task) override;
  Cancellable postAfter(double seconds, Task task) override;
  double now() const override;

 private:
  void startTimer(double seconds, Task task, Cancellable handle);

  // Lives on the main thread; queued calls and timers run in its context.
  QObject context_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tilora
