#pragma once

#include <atomic>
#include <memory>

namespace tilora {

// A handle on scheduled work. Cancelling it keeps the work from running if it
// has not run yet; cancelling after it ran does nothing. Copies share one flag,
// which may be set from any thread.
class Cancellable {
 public:
  Cancellable() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

  void cancel() const { cancelled_->store(true); }
  bool isCancelled() const { return cancelled_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace tilora
