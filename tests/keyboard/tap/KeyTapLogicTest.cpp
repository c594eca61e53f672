/*
 * Checks KeyTapLogic::decide one event at a time. Each case describes a situation and applies it
 * to a fresh logic wired to a recording panel and tutorial. The situation covers the modifiers
 * last seen, whether the panel, guide or tutorial is up, whether the working group is enabled,
 * which masks apply and which chords another program holds. The test then compares the one
 * decision: swallow or pass, the work bits to queue, and which working-group modifiers count as
 * held. Two further tests look only at the held-modifier record that modifier changes leave
 * behind.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "keyboard/tap/KeyTapLogic.h"
#include "keyboard/tap/RecordingTutorial.h"
#include "keyboard/tap/RecordingWorkingGroupPanel.h"

namespace tilora {

// gtest finds this overload by argument-dependent lookup in namespace tilora and uses it to print
// a KeyTapDecision when an expectation fails; work is printed as a plain number because it is a
// bit set.
void PrintTo(const KeyTapDecision& d, std::ostream* os) {
  *os << (d.verdict == TapVerdict::swallow ? "swallow" : "pass") << " work=" << int(d.work)
      << " keysDown={" << d.keysDown.workingGroup << "," << d.keysDown.groupIndex << "}";
}

namespace {

using namespace KeyTapWork;

constexpr std::uint64_t kShift = EventFlags::shift;
constexpr std::uint64_t kControl = EventFlags::control;
constexpr std::uint64_t kOption = EventFlags::option;
constexpr std::uint64_t kCommand = EventFlags::command;

constexpr std::uint16_t kTab = 48;
constexpr std::uint16_t kGrave = 50;
constexpr std::uint16_t kDigit1 = 18;
constexpr std::uint16_t kDigit0 = 29;
constexpr std::uint16_t kLeft = 123;
constexpr std::uint16_t kLetterA = 0;
constexpr std::uint16_t kOptionKey = 58;

KeyEvent down(std::uint16_t keyCode, std::uint64_t flags) {
  return {KeyEventType::keyDown, keyCode, flags};
}
// Every modifier change carries the same key code, so cases differ only in flags:
// modifiers(kShift) with nothing held counts as a release, as ShiftAloneCountsAsRelease expects.
KeyEvent modifiers(std::uint64_t flags) {
  return {KeyEventType::flagsChanged, kOptionKey, flags};
}

struct Situation {
  std::uint64_t held = 0;  // modifiers the tap last saw change
  bool panelShown = false;
  bool guideShown = false;
  bool tutorialTakingKeys = false;
  // Defaults to on so each case lists only what differs from an idle, enabled logic; the cases use
  // designated initializers, which must name these fields in declaration order.
  bool workingGroupEnabled = true;
  bool useCommandTab = false;
  // Working-group chords another program holds.
  std::vector<HotKeyChord> refused;
};

// These cases pair the panel's modifier with the digits' as Option with
// Control, and Command with Option while the working group takes over
// Command-Tab; the digits' modifier is a setting of its own.
WorkingGroupMasks masksOf(const Situation& situation) {
  return WorkingGroupMasks::of(situation.useCommandTab, situation.useCommandTab
                                                            ? ClassicModifiers::option
                                                            : ClassicModifiers::control);
}

// name becomes each instance's suffix through the instantiation below, so it must be unique and
// made only of letters, digits and underscores.
struct DecisionCase {
  std::string name;
  Situation situation;
  KeyEvent event;
  KeyTapDecision expected;
};

// work is a bit set of KeyTapWork values, so one decision can carry several, such as
// workingGroupKey | guideKey in layout mode.
KeyTapDecision swallowed(std::uint8_t work, WorkingGroupKeysDown keysDown = {}) {
  return {TapVerdict::swallow, work, keysDown};
}
KeyTapDecision passed(std::uint8_t work = none, WorkingGroupKeysDown keysDown = {}) {
  return {TapVerdict::pass, work, keysDown};
}

// keysDown pairs {panel's modifier held, digits' modifier held}: with the default masks Option
// sets the first and Control the second.
constexpr WorkingGroupKeysDown kWorkingGroupDown{true, false};
constexpr WorkingGroupKeysDown kGroupIndexDown{false, true};
// Option-Tab as a registered chord; putting it in Situation::refused makes the logic treat it as
// held by another program.
const HotKeyChord kOptionTabChord{kTab, ClassicModifiers::option, false};

class KeyTapLogicTest : public testing::TestWithParam<DecisionCase> {};

// The held modifiers are fed through decide while the working group is still enabled and before it
// may be disabled, because a disabled logic keeps whatever was last held (see the test near the
// end); that priming decision is discarded.
TEST_P(KeyTapLogicTest, DecidesAtOnce) {
  const DecisionCase& c = GetParam();
  RecordingWorkingGroupPanel panel;
  RecordingTutorial tutorial;
  KeyTapLogic logic(panel, tutorial, masksOf(c.situation), true);
  logic.setRefusedChords(c.situation.refused);
  logic.decide(modifiers(c.situation.held));
  logic.setWorkingGroupEnabled(c.situation.workingGroupEnabled);
  logic.setGuideIsShow(c.situation.guideShown);
  panel.setShown(c.situation.panelShown);
  tutorial.setTakingKeys(c.situation.tutorialTakingKeys);

  EXPECT_EQ(logic.decide(c.event), c.expected);
}

// Precedence the cases show: a tutorial taking keys swallows every key as tutorialKey; a disabled
// working group passes its keys with no work; a refused chord passes unless the panel is shown;
// the panel's modifier with Tab or Grave, or the digits' modifier with a digit, is swallowed;
// other working-group keys pass with work until the panel is shown; with the guide shown remaining
// keys are swallowed as guideKey, so Option-Left there gets workingGroupKey | guideKey. Any event
// of another type is swallowed with no work.
const DecisionCase kCases[] = {
    // Modifier changes.
    {"OptionPressedIsPassed", {}, modifiers(kOption), passed(none, kWorkingGroupDown)},
    {"ReleaseWithPanelHiddenIsPassed",
     {.held = kOption},
     modifiers(0),
     passed(releaseWorkingGroup)},
    {"ReleaseWithPanelShownIsSwallowed",
     {.held = kOption, .panelShown = true},
     modifiers(0),
     swallowed(releaseWorkingGroup)},
    {"ShiftAloneCountsAsRelease",
     {.panelShown = true},
     modifiers(kShift),
     swallowed(releaseWorkingGroup)},
    {"ReleaseWhileDisabledIsPassedWithoutWork",
     {.held = kOption, .panelShown = true, .workingGroupEnabled = false},
     modifiers(0),
     passed()},
    {"ControlPressedHoldsTheGroupIndexKey", {}, modifiers(kControl), passed(none, kGroupIndexDown)},

    // Working-group keys, panel hidden.
    {"OptionTabIsSwallowedAndOpensThePanel",
     {.held = kOption},
     down(kTab, kOption),
     swallowed(workingGroupKey, kWorkingGroupDown)},
    {"OptionGraveIsSwallowed",
     {.held = kOption},
     down(kGrave, kOption),
     swallowed(workingGroupKey, kWorkingGroupDown)},
    {"OptionLetterIsPassedWithoutWork",
     {.held = kOption},
     down(kLetterA, kOption),
     passed(none, kWorkingGroupDown)},
    {"OptionArrowGoesToTheHandlerButIsPassed",
     {.held = kOption},
     down(kLeft, kOption),
     passed(workingGroupKey, kWorkingGroupDown)},
    {"OptionDigitIsPassed",
     {.held = kOption},
     down(kDigit1, kOption),
     passed(workingGroupKey, kWorkingGroupDown)},
    {"ControlDigitIsSwallowed",
     {.held = kControl},
     down(kDigit0, kControl),
     swallowed(workingGroupKey, kGroupIndexDown)},
    {"ControlTabIsPassed",
     {.held = kControl},
     down(kTab, kControl),
     passed(workingGroupKey, kGroupIndexDown)},
    {"TabWithoutModifierIsPassedWithoutWork", {}, down(kTab, 0), passed()},
    {"OptionTabWhileDisabledIsPassed",
     {.workingGroupEnabled = false},
     down(kTab, kOption),
     passed()},

    // Working-group keys, panel shown: every guide key is taken.
    {"ArrowOnShownPanelIsSwallowed",
     {.held = kOption, .panelShown = true},
     down(kLeft, kOption),
     swallowed(workingGroupKey, kWorkingGroupDown)},
    {"LetterOnShownPanelIsPassed",
     {.held = kOption, .panelShown = true},
     down(kLetterA, kOption),
     passed(none, kWorkingGroupDown)},

    // Command-Tab masks.
    {"CommandTabOpensThePanelWithCommandTab",
     {.held = kCommand, .useCommandTab = true},
     down(kTab, kCommand),
     swallowed(workingGroupKey, kWorkingGroupDown)},
    {"OptionDigitOpensAGroupWithCommandTab",
     {.held = kOption, .useCommandTab = true},
     down(kDigit1, kOption),
     swallowed(workingGroupKey, kGroupIndexDown)},
    {"OptionTabIsPassedWithCommandTab",
     {.held = kOption, .useCommandTab = true},
     down(kTab, kOption),
     passed(workingGroupKey, kGroupIndexDown)},
    {"ControlDigitIsPassedWithCommandTab",
     {.held = kControl, .useCommandTab = true},
     down(kDigit1, kControl),
     passed()},

    // Chords another program holds.
    {"ARefusedChordIsLeftToItsHolder",
     {.held = kOption, .refused = {kOptionTabChord}},
     down(kTab, kOption),
     passed(none, kWorkingGroupDown)},
    {"ARefusedDigitChordIsLeftToItsHolder",
     {.held = kControl, .refused = {{kDigit0, ClassicModifiers::control, false}}},
     down(kDigit0, kControl),
     passed(none, kGroupIndexDown)},
    {"TheKeyWithOtherModifiersStillOpensThePanel",
     {.held = kOption | kShift, .refused = {kOptionTabChord}},
     down(kTab, kOption | kShift),
     swallowed(workingGroupKey, kWorkingGroupDown)},
    {"ARefusedChordOnTheShownPanelIsTaken",
     {.held = kOption, .panelShown = true, .refused = {kOptionTabChord}},
     down(kTab, kOption),
     swallowed(workingGroupKey, kWorkingGroupDown)},

    // Layout mode.
    {"GuideShownSwallowsAGuideKey", {.guideShown = true}, down(kLeft, 0), swallowed(guideKey)},
    {"GuideShownSwallowsEveryKey", {.guideShown = true}, down(kLetterA, 0), swallowed(guideKey)},
    {"WorkingGroupArrowInLayoutModeGoesToBoth",
     {.held = kOption, .guideShown = true},
     down(kLeft, kOption),
     swallowed(workingGroupKey | guideKey, kWorkingGroupDown)},
    {"OptionTabInLayoutModeOpensOnlyThePanel",
     {.held = kOption, .guideShown = true},
     down(kTab, kOption),
     swallowed(workingGroupKey, kWorkingGroupDown)},
    {"GuideHiddenPassesAKey", {}, down(kLeft, 0), passed()},

    // The tutorial takes every key first.
    {"TutorialTakesALetter",
     {.tutorialTakingKeys = true},
     down(kLetterA, 0),
     swallowed(tutorialKey)},
    {"TutorialTakesOptionTab",
     {.held = kOption, .guideShown = true, .tutorialTakingKeys = true},
     down(kTab, kOption),
     swallowed(tutorialKey)},

    // Other events.
    {"OtherEventIsDropped", {}, {KeyEventType::other, 0, 0}, swallowed(none)},
};

// The name generator labels each instance after its case, so a failure reads as
// Rules/KeyTapLogicTest.DecidesAtOnce/<name>.
INSTANTIATE_TEST_SUITE_P(Rules, KeyTapLogicTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Option is recorded as held and then the group is disabled; the later release is not recorded, so
// keysDown still reports the panel's modifier held.
TEST(KeyTapLogicMasksTest, DisabledWorkingGroupKeepsTheLastHeldModifiers) {
  NoWorkingGroupPanel panel;
  NoTutorial tutorial;
  KeyTapLogic logic(panel, tutorial, masksOf({}), true);
  logic.decide(modifiers(kOption));
  logic.setWorkingGroupEnabled(false);

  logic.decide(modifiers(0));

  EXPECT_EQ(logic.keysDown(), kWorkingGroupDown);
}

// With Command-Tab masks the panel needs Command and the digits Option; Option plus Shift covers
// every bit of the Option mask but none of Command, so only the group-index flag is set.
TEST(KeyTapLogicMasksTest, AMaskCountsOnlyWhenAllItsBitsAreHeld) {
  NoWorkingGroupPanel panel;
  NoTutorial tutorial;
  KeyTapLogic logic(panel, tutorial, masksOf({.useCommandTab = true}), true);

  logic.decide(modifiers(kOption | kShift));

  EXPECT_EQ(logic.keysDown(), kGroupIndexDown);
}

}  // namespace
}  // namespace tilora
