/*
 * Checks the virtual-time scheduler that other tests use. Tasks run by due time, then by posting
 * order, and the clock stands at each task's due time while it runs. A task cancelled through its
 * handle never runs, a throwing task does not lose the tasks after it, and posts from another
 * thread are accepted.
 */
#include "arch/TestScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tilora {
namespace {

TEST(TestSchedulerTest, RunsTasksInDueOrderThenPostingOrder) {
  TestScheduler scheduler;
  std::vector<std::string> order;
  scheduler.postAfter(0.2, [&] { order.push_back("late"); });
  scheduler.post([&] { order.push_back("first"); });
  scheduler.postAfter(0.1, [&] { order.push_back("early"); });
  scheduler.post([&] { order.push_back("second"); });

  scheduler.runUntilIdle();
  // runUntilIdle runs only the tasks already due; the delayed ones wait until advance moves the
  // clock to them.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  scheduler.advance(0.2);
  // advance(0.2) runs early at 0.1 before late at 0.2, though late was posted first.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "early", "late"}));
}

TEST(TestSchedulerTest, ClockStandsAtEachTaskDueTimeWhileItRuns) {
  TestScheduler scheduler;
  std::vector<double> times;
  scheduler.postAfter(0.1, [&] {
    times.push_back(scheduler.now());
    scheduler.postAfter(0.05, [&] { times.push_back(scheduler.now()); });
  });
  scheduler.advance(1.0);
  // The second time is the double sum of 0.1 and 0.05, so a nested due time is the running task's
  // clock plus the delay.
  EXPECT_EQ(times, (std::vector<double>{0.1, 0.15000000000000002}));
  // Once the tasks are done, the clock still ends at the full advance target.
  EXPECT_DOUBLE_EQ(scheduler.now(), 1.0);
}

TEST(TestSchedulerTest, CancelledTaskNeverRuns) {
  TestScheduler scheduler;
  bool ran = false;
  auto handle = scheduler.postAfter(1.0, [&] { ran = true; });
  handle.cancel();
  scheduler.advance(2.0);
  EXPECT_FALSE(ran);
}

TEST(TestSchedulerTest, ThrowingTaskDoesNotLoseTheTasksAfterIt) {
  TestScheduler scheduler;
  bool laterRan = false;
  scheduler.post([] { throw std::runtime_error("boom"); });
  scheduler.post([&] { laterRan = true; });
  EXPECT_THROW(scheduler.runUntilIdle(), std::runtime_error);
  // The throw escapes the first run, and the second run still finds the task posted after it.
  scheduler.runUntilIdle();
  EXPECT_TRUE(laterRan);
}

TEST(TestSchedulerTest, AcceptsPostsFromAnotherThread) {
  TestScheduler scheduler;
  int count = 0;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) scheduler.post([&] { ++count; });
  });
  poster.join();
  scheduler.runUntilIdle();
  EXPECT_EQ(count, 100);
}

}  // namespace
}  // namespace tilora
