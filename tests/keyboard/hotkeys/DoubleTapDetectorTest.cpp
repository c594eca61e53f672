/*
 * Feeds scripted modifier changes and key presses into a fresh DoubleTapDetector and checks which
 * modifiers it reports as double taps. Each step gives flags with a time in seconds. The cases
 * show a pair counts only if both presses use one and the same modifier alone, the second press
 * comes soon enough, and no other key goes down between them. A second press at 0.25 counts; one
 * at 0.5 does not. Caps lock never blocks a tap.
 */
#include "platform/DoubleTapDetector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyEvents.h"

namespace tilora {
namespace {

constexpr std::uint64_t kCommand = EventFlags::command;
constexpr std::uint64_t kOption = EventFlags::option;
constexpr std::uint64_t kShift = EventFlags::shift;
// Not one of the detector's modifiers; the last case holds it through every step.
constexpr std::uint64_t kCapsLock = 0x10000;

// One event fed to the detector: the modifiers held from `time` on, or a
// key going down.
struct Step {
  double time;
  std::uint64_t flags;
  bool keyDown = false;
};

// The time only orders the script, since taps() passes no time to keyDown.
Step key(double time) {
  return {time, 0, true};
}

std::vector<std::uint64_t> taps(const std::vector<Step>& steps) {
  DoubleTapDetector detector;
  std::vector<std::uint64_t> reported;
  for (const auto& step : steps) {
    if (step.keyDown) {
      detector.keyDown();
    } else if (auto modifier = detector.modifiersChanged(step.flags, step.time)) {
      reported.push_back(*modifier);
    }
  }
  return reported;
}

TEST(DoubleTapDetectorTest, ReportsOnlyTwoQuickCleanTapsOfOneModifier) {
  using Taps = std::vector<std::uint64_t>;
  struct Case {
    std::string what;
    std::vector<Step> steps;
    Taps expected;
  };
  // A long-held second press still reports, and a too-slow press becomes the first tap of a new
  // pair. After a report, the next tap does not pair with the one just used.
  const std::vector<Case> cases = {
      {"two quick taps", {{0, kCommand}, {0.1, 0}, {0.2, kCommand}, {0.3, 0}}, Taps{kCommand}},
      {"second press held long", {{0, kOption}, {0.1, 0}, {0.25, kOption}, {3, 0}}, Taps{kOption}},
      {"too slow", {{0, kCommand}, {0.1, 0}, {0.5, kCommand}, {0.6, 0}}, Taps{}},
      {"slow tap starts a new pair",
       {{0, kCommand}, {0.1, 0}, {0.5, kCommand}, {0.6, 0}, {0.7, kCommand}, {0.8, 0}},
       Taps{kCommand}},
      {"other key between taps",
       {{0, kCommand}, {0.1, 0}, key(0.15), {0.2, kCommand}, {0.3, 0}},
       Taps{}},
      {"other key during the second press",
       {{0, kCommand}, {0.1, 0}, {0.2, kCommand}, key(0.25), {0.3, 0}},
       Taps{}},
      {"two different modifiers", {{0, kCommand}, {0.1, 0}, {0.2, kOption}, {0.3, 0}}, Taps{}},
      {"two modifiers held together",
       {{0, kCommand | kShift}, {0.1, 0}, {0.2, kCommand | kShift}, {0.3, 0}},
       Taps{}},
      {"second modifier joins the first tap",
       {{0, kCommand},
        {0.05, kCommand | kShift},
        {0.08, kCommand},
        {0.1, 0},
        {0.2, kCommand},
        {0.3, 0}},
       Taps{}},
      {"third tap does not report again",
       {{0, kShift}, {0.1, 0}, {0.2, kShift}, {0.3, 0}, {0.4, kShift}, {0.5, 0}},
       Taps{kShift}},
      {"caps lock is no modifier",
       {{0, kCapsLock | kCommand}, {0.1, kCapsLock}, {0.2, kCapsLock | kCommand}, {0.3, kCapsLock}},
       Taps{kCommand}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(taps(c.steps), c.expected);
  }
}

}  // namespace
}  // namespace tilora
