/*
 * Tests QtScheduler on Qt's real event loop. Tasks posted from another thread run on the main
 * thread in the order they were posted, delayed tasks run no sooner than their delay, and
 * cancelled tasks never run. runLoopUntil pumps the loop because posted tasks run only while
 * events are processed.
 */
#include "platform/qt/QtScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tilora::testing {
namespace {

// Runs Qt's event loop until `done` holds or five seconds have passed.
bool runLoopUntil(const std::function<bool()>& done) {
  QElapsedTimer deadline;
  deadline.start();
  // Each round waits up to 20 ms for events, so the loop neither spins nor runs much past the
  // five-second limit.
  while (!done() && deadline.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  // Checks done once more, so a task that finished in the last round still counts.
  return done();
}

TEST(QtSchedulerTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  QtScheduler scheduler;
  std::vector<int> ran;
  std::vector<bool> onMainThread;
  QThread* main = QThread::currentThread();
  // join makes sure all three tasks are posted before the main thread runs the loop.
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      scheduler.post([&, i] {
        ran.push_back(i);
        onMainThread.push_back(QThread::currentThread() == main);
      });
    }
  });
  poster.join();

  ASSERT_TRUE(runLoopUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(onMainThread, (std::vector<bool>{true, true, true}));
}

TEST(QtSchedulerTest, DelayedTasksRunWhenDueAndCancelledOnesNever) {
  QtScheduler scheduler;
  std::vector<std::string> ran;
  // now() is in seconds, like the 0.05 delay it is compared with.
  double start = scheduler.now();
  double firedAt = 0;
  scheduler.postAfter(0.05, [&] {
    ran.push_back("later");
    firedAt = scheduler.now();
  });
  Cancellable dropped = scheduler.postAfter(0.01, [&] { ran.push_back("dropped"); });
  scheduler.post([&] { ran.push_back("now"); });
  // The task is cancelled before the loop runs, so only "now" and then "later" run.
  dropped.cancel();

  ASSERT_TRUE(runLoopUntil([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "later"}));
  // The delayed task fired at least 50 ms after start.
  EXPECT_GE(firedAt - start, 0.05);
}

TEST(QtSchedulerTest, CancelledPostNeverRuns) {
  QtScheduler scheduler;
  bool ran = false;
  bool after = false;
  // The Cancellable returned by post is cancelled at once; the second post marks that the loop has
  // worked through the queue.
  scheduler.post([&] { ran = true; }).cancel();
  scheduler.post([&] { after = true; });
  ASSERT_TRUE(runLoopUntil([&] { return after; }));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tilora::testing
