/*
 * Table-driven tests of WorkingGroupKeyHandler. Each case wires a simulated keyboard tap and a
 * recording panel to a new handler, sends one key with a given set of held trigger keys, and
 * compares the panel calls, in order and as strings. One table starts from a shown panel, where
 * keys step windows or groups, hide the panel or switch groups. The other starts from a panel that
 * was never shown, where only tab or grave with the working-group key, or a digit with the
 * group-index key, opens it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyboard/tap/RecordingWorkingGroupPanel.h"
#include "keyboard/tap/WorkingGroupKeyHandler.h"
#include "platform/sim/SimKeyEventTap.h"

namespace tilora {
namespace {

using Calls = std::vector<std::string>;
using K = GuideKeyCode;

// The first flag is the working-group key and the second the group-index key, as the hidden-panel
// table uses them; the shown-panel test always sends the working-group key alone.
constexpr WorkingGroupKeysDown kNoneDown{false, false};
constexpr WorkingGroupKeysDown kWorkingGroupDown{true, false};
constexpr WorkingGroupKeysDown kGroupIndexDown{false, true};

struct ShownCase {
  std::string name;
  GuideKeyCode key;
  bool shiftHeld = false;
  // The group the shown panel is limited to; when it is empty, any digit reopens the panel on that
  // digit's group, and when it is set, the digit of that same group steps windows instead.
  std::optional<int> singleGroup;
  Calls expected;
};

class ShownPanelKeysTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownPanelKeysTest, WalksThePanel) {
  const ShownCase& c = GetParam();
  SimKeyEventTap keyboard;
  // Option is always set, and shift only on request: shift turns tab into a group step
  // ("ShiftTabCountsAsDown") but leaves grave a window step.
  keyboard.setModifierFlags(c.shiftHeld ? EventFlags::shift | EventFlags::option
                                        : EventFlags::option);
  RecordingWorkingGroupPanel panel;
  // Marks the panel as shown before the handler exists, so every key in this table takes the
  // shown-panel path.
  panel.setShown(true, c.singleGroup);
  WorkingGroupKeyHandler handler(panel, keyboard);

  handler.handle(c.key, kWorkingGroupDown);

  EXPECT_EQ(panel.calls(), c.expected);
}

const ShownCase kShownCases[] = {
    {"LeftReducesWindow", K::left, false, std::nullopt, {"reduceWindowIndex"}},
    {"RightIncreasesWindow", K::right, false, std::nullopt, {"increaseWindowIndex"}},
    {"TabIncreasesWindow", K::tab, false, std::nullopt, {"increaseWindowIndex"}},
    {"GraveIncreasesWindow", K::grave, false, std::nullopt, {"increaseWindowIndex"}},
    {"GraveWithShiftIncreasesWindow", K::grave, true, std::nullopt, {"increaseWindowIndex"}},
    {"UpReducesGroup", K::up, false, std::nullopt, {"reduceGroupIndex"}},
    {"DownIncreasesGroup", K::down, false, std::nullopt, {"increaseGroupIndex"}},
    {"ShiftTabCountsAsDown", K::tab, true, std::nullopt, {"increaseGroupIndex"}},
    {"EscHides", K::esc, false, std::nullopt, {"hidePanel"}},
    {"EnterHidesAndRaises", K::enter, false, std::nullopt, {"hidePanel", "raiseSelectedWindow"}},
    {"SpaceDoesNothing", K::space, false, std::nullopt, {}},
    {"DigitShowsItsGroup", K::num3, false, std::nullopt, {"showPanel(single, 2)"}},
    {"ZeroIsTheTenthGroup", K::num0, false, std::nullopt, {"showPanel(single, 9)"}},
    {"DigitOfAnotherGroupSwitchesGroup", K::num1, false, 1, {"showPanel(single, 0)"}},
    {"DigitOfTheShownGroupStepsItsWindows", K::num2, false, 1, {"increaseWindowIndex"}},
};

// The case name becomes the test name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Table, ShownPanelKeysTest, testing::ValuesIn(kShownCases),
                         [](const auto& info) { return info.param.name; });

struct HiddenCase {
  std::string name;
  GuideKeyCode key;
  WorkingGroupKeysDown keysDown;
  Calls expected;
};

class HiddenPanelKeysTest : public testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenPanelKeysTest, OpensThePanel) {
  const HiddenCase& c = GetParam();
  SimKeyEventTap keyboard;
  // No setShown call here, unlike the shown table, and no modifier flags are set on the keyboard.
  RecordingWorkingGroupPanel panel;
  WorkingGroupKeyHandler handler(panel, keyboard);

  handler.handle(c.key, c.keysDown);

  EXPECT_EQ(panel.calls(), c.expected);
}

const HiddenCase kHiddenCases[] = {
    {"TabShowsAllGroups", K::tab, kWorkingGroupDown, {"showPanel(all)"}},
    {"GraveShowsTheFrontmostApplication", K::grave, kWorkingGroupDown, {"showPanel(single)"}},
    {"DigitShowsItsGroup", K::num1, kGroupIndexDown, {"showPanel(single, 0)"}},
    {"NineIsTheNinthGroup", K::num9, kGroupIndexDown, {"showPanel(single, 8)"}},
    {"TabNeedsTheWorkingGroupKey", K::tab, kGroupIndexDown, {}},
    {"DigitNeedsTheGroupIndexKey", K::num1, kWorkingGroupDown, {}},
    {"ArrowOpensNothing", K::left, kWorkingGroupDown, {}},
    {"BothHeldTabShowsAllGroups", K::tab, {true, true}, {"showPanel(all)"}},
    {"NothingHeldOpensNothing", K::tab, kNoneDown, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, HiddenPanelKeysTest, testing::ValuesIn(kHiddenCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tilora
