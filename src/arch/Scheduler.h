#pragma once

#include <functional>

#include "arch/Cancellable.h"

namespace tilora {

// The main queue. Every task runs on the main thread, in the order it becomes
// due; tasks due at the same time run in the order they were posted.
// `post` may be called from any thread (the key tap posts its work here).
class Scheduler {
 public:
  using Task = std::function<void()>;

  virtual ~Scheduler() = default;

  // Runs `task` on a later turn of the main queue.
  virtual Cancellable post(Task task) = 0;
  // Runs `task` on the main queue `seconds` from now.
  virtual Cancellable postAfter(double seconds, Task task) = 0;
  // Seconds on this scheduler's clock.
  virtual double now() const = 0;
};

}  // namespace tilora
