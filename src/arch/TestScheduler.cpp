/*
 * Runs queued tasks on a virtual clock that moves only through runUntilIdle and advance. Tasks sit
 * unsorted in entries_. Under the mutex, takeNext picks the earliest due task, breaks ties by post
 * order, removes it and lifts now_ to its due time. runDue then runs the task outside the lock, so
 * the task can post more.
 */
#include "arch/TestScheduler.h"

#include <algorithm>

namespace tilora {

Cancellable TestScheduler::post(Task task) {
  return enqueue(now(), std::move(task));
}

Cancellable TestScheduler::postAfter(double seconds, Task task) {
  return enqueue(now() + std::max(0.0, seconds), std::move(task));
}

double TestScheduler::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void TestScheduler::runUntilIdle() {
  runDue(now());
}

void TestScheduler::advance(double seconds) {
  const double target = now() + std::max(0.0, seconds);
  // Example: tasks due at 1 and 3, then advance(2). The first task runs with now() at 1, and a
  // task it posts 0.5 later runs at 1.5. The task due at 3 waits, and now_ ends at 2.
  runDue(target);
  std::lock_guard lock(mutex_);
  now_ = target;
}

std::size_t TestScheduler::pendingCount() const {
  std::lock_guard lock(mutex_);
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.handle.isCancelled(); });
}

Cancellable TestScheduler::enqueue(double due, Task task) {
  std::lock_guard lock(mutex_);
  Cancellable handle;
  entries_.push_back(Entry{due, nextSequence_++, std::move(task), handle});
  return handle;
}

bool TestScheduler::takeNext(double limit, Entry& out) {
  std::lock_guard lock(mutex_);
  auto earliest =
      std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
      });
  if (earliest == entries_.end() || earliest->due > limit) return false;
  out = std::move(*earliest);
  entries_.erase(earliest);
  now_ = std::max(now_, out.due);
  return true;
}

void TestScheduler::runDue(double limit) {
  Entry entry;
  while (takeNext(limit, entry)) {
    if (!entry.handle.isCancelled()) entry.task();
  }
}

}  // namespace tilora
