#pragma once

#include <utility>

#include "arch/Cancellable.h"
#include "arch/Scheduler.h"

namespace tilora {

// Keeps what an owner lets go of from within itself — a window that reports
// its closing from inside its own handler — until the next turn of the main
// queue, and destroys it then. What it still holds when it goes is destroyed
// with it, and the pending turn is cancelled. `T` is empty when
// value-initialised (a unique_ptr, an optional). Main thread only.
template <class T>
class ReleaseLater {
 public:
  explicit ReleaseLater(Scheduler& mainQueue) : mainQueue_(mainQueue) {}
  ~ReleaseLater() { task_.cancel(); }
  ReleaseLater(const ReleaseLater&) = delete;
  ReleaseLater& operator=(const ReleaseLater&) = delete;

  // Holds `released` until the next turn; what was held before goes now.
  void release(T released) {
    held_ = std::move(released);
    task_.cancel();
    task_ = mainQueue_.post([this] { held_ = T{}; });
  }

 private:
  Scheduler& mainQueue_;
  T held_{};
  Cancellable task_;
};

}  // namespace tilora
