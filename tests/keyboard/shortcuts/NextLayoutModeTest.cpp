/*
 * Checks nextLayoutMode, which maps the last applied mode, a key and its modifiers to the next
 * mode, and fillsVisibleFrame, the fit it may consult for Enter. Each Step row is one parameter
 * for a single test, and the suites group the rows by behaviour: starting over, halves and
 * quarters, Enter, shift nudges and keys that give no mode. A separate test counts calls to the
 * fit callback to show which inputs ask it. The last test pins the five-point tolerance.
 */
#include "keyboard/layoutmode/NextLayoutMode.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "platform/KeyEvents.h"

namespace tilora {
namespace {

using Key = GuideKeyCode;
using Case = LayoutMode::Case;
constexpr std::optional<Case> kNone = std::nullopt;
constexpr std::uint64_t kShift = EventFlags::shift;

// One table row: the mode applied last, the key and modifier flags pressed, and the mode expected;
// an empty next means the key sets no mode.
struct Step {
  std::optional<Case> latest;
  Key key;
  std::uint64_t flags;
  // For the fit test: whether the window fills its screen.
  bool fills;
  std::optional<Case> next;
};

// gtest prints parameters with this operator, so a failing row names its inputs; a missing latest
// mode prints as -1.
std::ostream& operator<<(std::ostream& os, const Step& step) {
  os << "latest " << (step.latest ? static_cast<int>(*step.latest) : -1) << ", key "
     << static_cast<int>(step.key) << ", flags " << step.flags << ", fills " << step.fills;
  return os;
}

class NextLayoutModeTest : public ::testing::TestWithParam<Step> {};

TEST_P(NextLayoutModeTest, GivesTheTablesMode) {
  const Step& step = GetParam();
  // The fit callback just returns the row's fills flag, so that flag matters only where
  // nextLayoutMode asks for it.
  EXPECT_EQ(nextLayoutMode(step.key, step.latest, step.flags, [&] { return step.fills; }),
            step.next);
}

// Arrows and Tab with no latest mode, or after a mode that is not a half or quarter, start over at
// a half or at the other screen.
INSTANTIATE_TEST_SUITE_P(
    StartingOver, NextLayoutModeTest,
    ::testing::Values(Step{kNone, Key::left, 0, false, Case::leftHalf},
                      Step{kNone, Key::right, 0, false, Case::rightHalf},
                      Step{kNone, Key::up, 0, false, Case::topHalf},
                      Step{kNone, Key::down, 0, false, Case::bottomHalf},
                      Step{kNone, Key::tab, 0, false, Case::moveToOtherScreen},
                      Step{Case::center, Key::left, 0, false, Case::leftHalf},
                      Step{Case::moveToOtherScreen, Key::up, 0, false, Case::topHalf},
                      Step{Case::moveDown, Key::right, 0, false, Case::rightHalf},
                      Step{Case::maximum, Key::down, 0, false, Case::bottomHalf}));

// On a half, the same arrow again gives no mode and a crossing arrow gives a quarter; on a
// quarter, an arrow widens back to the half along that edge, as topLeft with right gives topHalf.
// Tab from a quarter still gives the other screen.
INSTANTIATE_TEST_SUITE_P(
    HalvesAndQuarters, NextLayoutModeTest,
    ::testing::Values(Step{Case::rightHalf, Key::right, 0, false, kNone},
                      Step{Case::rightHalf, Key::up, 0, false, Case::topRight},
                      Step{Case::topRight, Key::left, 0, false, Case::topHalf},
                      Step{Case::topHalf, Key::up, 0, false, kNone},
                      Step{Case::topHalf, Key::left, 0, false, Case::topLeft},
                      Step{Case::leftHalf, Key::left, 0, false, kNone},
                      Step{Case::leftHalf, Key::down, 0, false, Case::bottomLeft},
                      Step{Case::bottomHalf, Key::down, 0, false, kNone},
                      Step{Case::bottomHalf, Key::right, 0, false, Case::bottomRight},
                      Step{Case::topLeft, Key::right, 0, false, Case::topHalf},
                      Step{Case::topLeft, Key::down, 0, false, Case::leftHalf},
                      Step{Case::topRight, Key::down, 0, false, Case::rightHalf},
                      Step{Case::bottomLeft, Key::up, 0, false, Case::leftHalf},
                      Step{Case::bottomLeft, Key::right, 0, false, Case::bottomHalf},
                      Step{Case::bottomRight, Key::left, 0, false, Case::bottomHalf},
                      Step{Case::bottomRight, Key::up, 0, false, Case::rightHalf},
                      Step{Case::bottomRight, Key::tab, 0, false, Case::moveToOtherScreen}));

// With no latest mode, fills alone picks centre or maximum. After maximum, Enter centres even
// though fills is false, and after a half or quarter it maximises even though fills is true.
INSTANTIATE_TEST_SUITE_P(Enter, NextLayoutModeTest,
                         ::testing::Values(Step{kNone, Key::enter, 0, true, Case::center},
                                           Step{kNone, Key::enter, 0, false, Case::maximum},
                                           Step{Case::center, Key::enter, 0, false, Case::maximum},
                                           Step{Case::moveLeft, Key::enter, 0, true, Case::center},
                                           Step{Case::maximum, Key::enter, 0, false, Case::center},
                                           Step{Case::topLeft, Key::enter, 0, true, Case::maximum},
                                           Step{Case::leftHalf, Key::enter, 0, true,
                                                Case::maximum}));

// Shift turns an arrow into a nudge in its direction whatever came before, and an extra command
// flag does not stop it; Tab and Enter ignore shift.
INSTANTIATE_TEST_SUITE_P(
    ShiftArrowsNudge, NextLayoutModeTest,
    ::testing::Values(Step{kNone, Key::left, kShift, false, Case::moveLeft},
                      Step{Case::leftHalf, Key::left, kShift, false, Case::moveLeft},
                      Step{Case::topHalf, Key::up, kShift, false, Case::moveUp},
                      Step{Case::moveUp, Key::right, kShift, false, Case::moveRight},
                      Step{Case::maximum, Key::down, kShift | EventFlags::command, false,
                           Case::moveDown},
                      Step{Case::leftHalf, Key::tab, kShift, false, Case::moveToOtherScreen},
                      Step{kNone, Key::enter, kShift, false, Case::maximum}));

// These keys give no mode here; the store handles digits, space and esc in other ways, as its
// tests show.
INSTANTIATE_TEST_SUITE_P(KeysWithoutAMode, NextLayoutModeTest,
                         ::testing::Values(Step{Case::rightHalf, Key::grave, 0, false, kNone},
                                           Step{Case::rightHalf, Key::space, 0, false, kNone},
                                           Step{Case::rightHalf, Key::esc, 0, false, kNone},
                                           Step{Case::rightHalf, Key::num1, 0, false, kNone},
                                           Step{kNone, Key::num0, kShift, false, kNone}));

TEST(NextLayoutModeFitTest, IsAskedOnlyWhenTheTableLeavesEnterToIt) {
  int asked = 0;
  const auto fills = [&] {
    ++asked;
    return true;
  };
  // Here leftHalf and maximum settle Enter from the table, and an arrow needs no fit, so only the
  // last call, Enter with no latest mode, runs the callback.
  nextLayoutMode(Key::enter, Case::leftHalf, 0, fills);
  nextLayoutMode(Key::enter, Case::maximum, 0, fills);
  nextLayoutMode(Key::right, std::nullopt, 0, fills);
  EXPECT_EQ(asked, 0);
  nextLayoutMode(Key::enter, std::nullopt, 0, fills);
  EXPECT_EQ(asked, 1);
}

TEST(FillsVisibleFrameTest, AllowsLessThanFivePointsInEachDimension) {
  // The origin is ignored: {100, 300, 1444.9, 870.1} is 4.9 points off in each size and still
  // fills, while 1435 or 880, 5 off narrower or taller, does not.
  const Rect visible{0, 25, 1440, 875};
  EXPECT_TRUE(fillsVisibleFrame(visible, visible));
  EXPECT_TRUE(fillsVisibleFrame({100, 300, 1444.9, 870.1}, visible));
  EXPECT_FALSE(fillsVisibleFrame({0, 25, 1435, 875}, visible));
  EXPECT_FALSE(fillsVisibleFrame({0, 25, 1440, 880}, visible));
  EXPECT_FALSE(fillsVisibleFrame({0, 25, 720, 875}, visible));
}

}  // namespace
}  // namespace tilora
