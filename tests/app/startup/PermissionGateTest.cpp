/*
 * Tests PermissionGate, which, while trust is missing, says once why it waits, polls trust on the
 * main queue every kCheckInterval, and calls setUpServices once trust arrives.
 */
#include "app/PermissionGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/sim/SimTrust.h"

namespace tilora {
namespace {

// A program started before its window manager waits for it instead of ending.
class PermissionGateTest : public ::testing::Test {
 protected:
  PermissionGateTest() {
    trust.setTrusted(false);
    trust.setWhatIsMissing("No EWMH window manager is running.");
  }

  SimTrust trust;
  TestScheduler queue;
  std::vector<std::string> said;
  int setUps = 0;
  PermissionGate gate{{.trust = trust,
                       .mainQueue = queue,
                       .say = [this](const std::string& line) { said.push_back(line); },
                       .setUpServices = [this] { ++setUps; }}};
};

// A second show while waiting neither repeats the message nor starts another poll. After set-up,
// further time brings no more set-ups or messages.
TEST_F(PermissionGateTest, SaysOnceThatItWaitsAndSetsUpWhenTrustComes) {
  gate.show(trust.whatIsMissing());
  queue.advance(10.0);
  gate.show(trust.whatIsMissing());
  EXPECT_EQ(setUps, 0);
  EXPECT_EQ(said, std::vector<std::string>{"No EWMH window manager is running. Waiting: Tilora "
                                           "checks again every second."});

  trust.setTrusted(true);
  queue.advance(PermissionGate::kCheckInterval);
  EXPECT_EQ(setUps, 1);
  EXPECT_FALSE(gate.isWaiting());

  queue.advance(10.0);
  EXPECT_EQ(setUps, 1);
  EXPECT_EQ(said.size(), 1u);
}

// Trust granted at 2.5 seconds is found only at the check at 3 seconds, not at 2.75.
TEST_F(PermissionGateTest, ChecksEverySecond) {
  gate.show(trust.whatIsMissing());
  queue.advance(2.5);
  trust.setTrusted(true);
  queue.advance(0.25);
  EXPECT_EQ(setUps, 0);
  queue.advance(0.25);
  EXPECT_EQ(setUps, 1);
}

}  // namespace
}  // namespace tilora
