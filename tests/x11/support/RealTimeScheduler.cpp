/*
 * Keeps posted tasks in an unsorted vector under a mutex. Each task is stamped with its due time,
 * in seconds since construction, and a rising sequence number. A post from any thread adds to an
 * eventfd counter, which wakes the loop. runDue clears the counter, then takes due tasks one at a
 * time and runs them outside the lock. untilNext tells the loop how long it may sleep.
 */
#include "x11/support/RealTimeScheduler.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tilora::testing {

// Nonblocking, so the read in runDue returns at once when there was no post.
RealTimeScheduler::RealTimeScheduler() : wakeDescriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

RealTimeScheduler::~RealTimeScheduler() {
  close(wakeDescriptor_);
}

Cancellable RealTimeScheduler::post(Task task) {
  return enqueue(now(), std::move(task));
}

Cancellable RealTimeScheduler::postAfter(double seconds, Task task) {
  return enqueue(now() + seconds, std::move(task));
}

double RealTimeScheduler::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

Cancellable RealTimeScheduler::enqueue(double due, Task task) {
  Cancellable handle;
  {
    std::lock_guard lock(mutex_);
    entries_.push_back({due, nextSequence_++, std::move(task), handle});
  }
  const std::uint64_t one = 1;
  // Each write adds one to the eventfd counter; several posts before a read give a single wake-up.
  [[maybe_unused]] auto written = write(wakeDescriptor_, &one, sizeof one);
  return handle;
}

std::size_t RealTimeScheduler::runDue() {
  std::uint64_t posts = 0;
  // The read resets the counter to zero, so the descriptor stays unreadable until the next post.
  [[maybe_unused]] auto read = ::read(wakeDescriptor_, &posts, sizeof posts);
  std::size_t ran = 0;
  // Each task is taken under the lock and run after it is released, so a task may post; a task it
  // posts for now is taken in this same loop. Cancelled tasks are removed and counted in the
  // result without running.
  for (Entry entry; takeDue(entry); ++ran) {
    if (!entry.handle.isCancelled()) entry.task();
  }
  return ran;
}

// The earliest due task; among tasks due together, the first posted.
bool RealTimeScheduler::takeDue(Entry& out) {
  std::lock_guard lock(mutex_);
  const double limit = now();
  auto next = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  if (next == entries_.end() || next->due > limit) return false;
  out = std::move(*next);
  entries_.erase(next);
  return true;
}

std::optional<std::chrono::milliseconds> RealTimeScheduler::untilNext() const {
  std::lock_guard lock(mutex_);
  std::optional<double> earliest;
  for (const auto& entry : entries_) {
    // Cancelled entries stay in the vector until runDue takes them, but they do not shorten the
    // wait.
    if (entry.handle.isCancelled()) continue;
    if (!earliest || entry.due < *earliest) earliest = entry.due;
  }
  if (!earliest) return std::nullopt;
  const double seconds = std::max(0.0, *earliest - now());
  // Rounded up so a loop that sleeps this long wakes at or after the due time, e.g. 0.0101 s gives
  // 11 ms, not 10.
  return std::chrono::milliseconds(static_cast<long>(std::ceil(seconds * 1000)));
}

}  // namespace tilora::testing
