/*
 * Checks the debug logging switch and its output. In a death-test child, the environment variable
 * decides whether lines reach standard error. The capture fixture instead installs a sink and sets
 * the switch directly. The tests confirm four things: arguments are neither formatted nor
 * delivered while logging is off, a call's arguments are joined into one line, trace lines start
 * with a millisecond monotonic stamp, and concurrent callers lose no line. The sink and the switch
 * are global, so the fixture restores both after each test.
 */
#include "arch/DebugLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace tilora {
namespace {

// Death-test children re-run the test from the start, so each child reads the
// environment afresh, as a newly started program would.
class DebugLogEnvironmentTest : public ::testing::Test {
 protected:
  // The threadsafe style makes gtest re-run the test binary for each death test instead of
  // forking. The comment above relies on this, since a forked child would carry over whatever the
  // parent had already read.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DebugLogEnvironmentTest, SilentWhenVariableUnsetOrNotOne) {
  // A null pointer stands for an unset variable. The values "0", "true" and the empty string show
  // that none of them turns logging on.
  for (const char* value : {static_cast<const char*>(nullptr), "0", "true", ""}) {
    SCOPED_TRACE(value ? value : "(unset)");
    // The child writes "end" with no newline, so the pattern ^end$ fails if anything else reached
    // stderr. The exit code reports whether isDebugLogEnabled agreed that logging is off.
    EXPECT_EXIT(
        {
          if (value) {
            ::setenv("TILORA_DEBUG", value, 1);
          } else {
            ::unsetenv("TILORA_DEBUG");
          }
          debugLog("should not appear");
          std::fputs("end", stderr);
          std::exit(isDebugLogEnabled() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "^end$");
  }
}

TEST_F(DebugLogEnvironmentTest, WritesPrefixedLinesToStderrWhenVariableIsOne) {
  // The expected stderr is exactly one line: the "tilora: " prefix, the arguments joined with no
  // separator, and a trailing newline.
  EXPECT_EXIT(
      {
        ::setenv("TILORA_DEBUG", "1", 1);
        debugLog("window ", 42, " moved");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^tilora: window 42 moved\n$");
}

// Counts how often it is formatted.
struct Expensive {
  // Points at a counter the test owns. operator<< increments it, so the count shows how many times
  // a log call formatted this argument.
  int* formatted;
};

std::ostream& operator<<(std::ostream& out, const Expensive& value) {
  ++*value.formatted;
  return out << "expensive";
}

class DebugLogCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasEnabled_ = isDebugLogEnabled();
    // The sink receives each delivered line, so tests read lines_ instead of the stream.
    setDebugLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override {
    // Both the sink and the switch are global, so they are put back here; otherwise later tests
    // would inherit the capture and the enabled state.
    setDebugLogSink(nullptr);
    setDebugLogEnabled(wasEnabled_);
  }

  std::vector<std::string> lines_;

 private:
  bool wasEnabled_ = false;
};

TEST_F(DebugLogCaptureTest, DoesNotFormatOrDeliverWhileOff) {
  setDebugLogEnabled(false);
  int formatted = 0;
  debugLog("value: ", Expensive{&formatted});
  debugLog("plain");
  // debugTrace obeys the same switch as debugLog: nothing is formatted.
  debugTrace("step ", Expensive{&formatted});
  EXPECT_EQ(formatted, 0);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(DebugLogCaptureTest, DeliversJoinedLinesWhileOn) {
  setDebugLogEnabled(true);
  int formatted = 0;
  debugLog("value: ", Expensive{&formatted}, " at ", 2.5);
  debugLog("plain");
  // One formatting for one call shows each argument is formatted a single time to build the joined
  // line.
  EXPECT_EQ(formatted, 1);
  EXPECT_EQ(lines_, (std::vector<std::string>{"value: expensive at 2.5", "plain"}));
}

// The bench that follows a new window reads these times against its own
// monotonic clock.
TEST_F(DebugLogCaptureTest, TraceLinesStartWithTheMonotonicTimeInMilliseconds) {
  setDebugLogEnabled(true);
  const auto millisecondsNow = [] {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const double before = millisecondsNow();
  debugTrace("step ", 1);
  const double after = millisecondsNow();
  ASSERT_EQ(lines_.size(), 1u);
  const std::string& line = lines_.front();
  // rfind with position 0 only tests for a prefix: the line must start with '@'.
  ASSERT_EQ(line.rfind('@', 0), 0u) << line;
  std::size_t used = 0;
  // stod parses the number after '@' and reports in used how many characters it consumed, so the
  // rest of the line can be compared as text.
  const double time = std::stod(line.substr(1), &used);
  EXPECT_EQ(line.substr(1 + used), " step 1");
  // Written with three decimals: within a microsecond of the clock.
  EXPECT_GE(time, before - 0.001);
  EXPECT_LE(time, after + 0.001);
}

TEST_F(DebugLogCaptureTest, KeepsEveryLineWhenThreadsLogAtOnce) {
  setDebugLogEnabled(true);
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Four threads of 500 lines each means the sink must receive 2000 lines.
      for (int i = 0; i < kLinesEach; ++i) debugLog("thread ", t, " line ", i);
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(lines_.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  // Every stored line must start with "thread ", which a line spliced from two writers could fail.
  for (const std::string& line : lines_) EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
}

}  // namespace
}  // namespace tilora
