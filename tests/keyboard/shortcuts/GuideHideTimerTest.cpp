/*
 * Checks that GuideHideTimer calls its hide action two seconds after the latest rearm, only while
 * the guide-shown query returns true, and never after cancel. The fixture's flag answers that
 * query and its counter records each hide.
 */
#include "keyboard/layoutmode/GuideHideTimer.h"

#include <gtest/gtest.h>

#include "arch/TestScheduler.h"

namespace tilora {
namespace {

class GuideHideTimerTest : public ::testing::Test {
 protected:
  TestScheduler scheduler;
  bool guideIsShow = true;
  int hides = 0;
  GuideHideTimer timer{scheduler, [this] { return guideIsShow; }, [this] { ++hides; }};
};

TEST_F(GuideHideTimerTest, HidesTwoSecondsAfterTheLastRearm) {
  timer.rearm();
  scheduler.advance(1.5);
  timer.rearm();
  // By now 3.4 seconds have passed in total but only 1.9 since the second rearm, so the first
  // rearm's deadline was dropped.
  scheduler.advance(1.9);
  EXPECT_EQ(hides, 0);
  scheduler.advance(0.1);
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(timer.isPending());
  scheduler.advance(10);
  EXPECT_EQ(hides, 1);
}

TEST_F(GuideHideTimerTest, CancelledTimerHidesNothing) {
  timer.rearm();
  timer.cancel();
  EXPECT_FALSE(timer.isPending());
  scheduler.advance(5);
  EXPECT_EQ(hides, 0);
}

TEST_F(GuideHideTimerTest, GuideAlreadyHiddenIsNotHiddenAgain) {
  timer.rearm();
  guideIsShow = false;
  // The timer still fires and stops pending, but the query returns false, so hide is skipped.
  scheduler.advance(2);
  EXPECT_EQ(hides, 0);
  EXPECT_FALSE(timer.isPending());
}

}  // namespace
}  // namespace tilora
