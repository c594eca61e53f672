#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "arch/Scheduler.h"

namespace tilora::testing {

// A main queue on the real clock, for tests that run a main loop of their
// own. Any thread may post; every post wakes the loop through
// wakeDescriptor(), so the loop can wait for X events and tasks together.
class RealTimeScheduler : public Scheduler {
 public:
  RealTimeScheduler();
  ~RealTimeScheduler() override;
  RealTimeScheduler(const RealTimeScheduler&) = delete;
  RealTimeScheduler& operator=(const RealTimeScheduler&) = delete;

  Cancellable post(Task task) override;
  Cancellable postAfter(double seconds, Task task) override;
  double now() const override;

  // Readable after a post.
  int wakeDescriptor() const { return wakeDescriptor_; }
  // Runs every task due now, tasks they post for now included; how many ran.
  std::size_t runDue();
  // How long until the next task is due; none when no task waits.
  std::optional<std::chrono::milliseconds> untilNext() const;

 private:
  struct Entry {
    double due;
    std::uint64_t sequence;
    Task task;
    Cancellable handle;
  };

  Cancellable enqueue(double due, Task task);
  bool takeDue(Entry& out);

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int wakeDescriptor_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace tilora::testing
