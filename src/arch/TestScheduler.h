#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "arch/Scheduler.h"

namespace tilora {

// A main queue on virtual time, stepped by hand. Nothing runs until the test
// calls `runUntilIdle` or `advance`. A task that throws is removed before the
// exception leaves, so the tasks queued after it are kept.
class TestScheduler : public Scheduler {
 public:
  Cancellable post(Task task) override;
  Cancellable postAfter(double seconds, Task task) override;
  double now() const override;

  // Runs every task due at the current time, including tasks they post.
  void runUntilIdle();
  // Moves the clock forward by `seconds`, running each task at its due time.
  void advance(double seconds);
  // Tasks still waiting (cancelled ones excluded).
  std::size_t pendingCount() const;

 private:
  struct Entry {
    double due;
    std::uint64_t sequence;
    Task task;
    Cancellable handle;
  };

  Cancellable enqueue(double due, Task task);
  // Takes the earliest task due at or before `limit`; false when none.
  bool takeNext(double limit, Entry& out);
  void runDue(double limit);

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t nextSequence_ = 0;
  double now_ = 0;
};

}  // namespace tilora
