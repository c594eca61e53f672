#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "workinggroup/owner/WorkingGroupKeyboardFixture.h"

namespace tilora {
namespace {

using namespace ShortcutsActions;

constexpr std::uint64_t kOption = EventFlags::option;
constexpr auto kTab = static_cast<std::uint16_t>(GuideKeyCode::tab);
constexpr auto kNum1 = static_cast<std::uint16_t>(GuideKeyCode::num1);
constexpr std::uint32_t kAlt = ClassicModifiers::option;
constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kSuper = ClassicModifiers::command;
constexpr std::uint32_t kShift = ClassicModifiers::shift;

// What the shortcut owner asks a key tap that cannot drop events to hold back,
// as the working-group settings, the panel and the guide change.
class KeyboardGrabsWiringTest : public testing::WorkingGroupKeyboardFixture {
 protected:
  KeyboardGrabsWiringTest() {
    auto window = open(kEditor, "A");
    startUp();
    focus(window);
  }

  bool holdsBack(std::uint16_t key, std::uint32_t modifiers) {
    const auto chords = sim.keyTap().passiveChords();
    return std::find(chords.begin(), chords.end(), HotKeyChord{key, modifiers, false}) !=
           chords.end();
  }
  bool captured() { return sim.keyTap().isKeyboardCaptured(); }
};

TEST_F(KeyboardGrabsWiringTest, TheWorkingGroupChordsFollowTheSettings) {
  // Tab and the grave accent with Alt, the digits with Super, each with any
  // other modifiers held too. Control with a digit is the applications'.
  EXPECT_EQ(sim.keyTap().passiveChords().size(), 12u * 8u);
  EXPECT_TRUE(holdsBack(kTab, kAlt));
  EXPECT_TRUE(holdsBack(kTab, kAlt | kShift));
  EXPECT_TRUE(holdsBack(kNum1, kSuper));
  EXPECT_TRUE(holdsBack(kNum1, kControl | kSuper));
  EXPECT_FALSE(holdsBack(kNum1, kControl));
  EXPECT_FALSE(holdsBack(kTab, kControl));
  EXPECT_FALSE(holdsBack(kNum1, kAlt));

  workingGroupSettings.setUseCommandTab(true);
  EXPECT_TRUE(holdsBack(kTab, kSuper));
  EXPECT_TRUE(holdsBack(kNum1, kSuper));
  EXPECT_FALSE(holdsBack(kTab, kAlt));

  workingGroupSettings.setDigitModifier(kControl | kAlt);
  EXPECT_TRUE(holdsBack(kNum1, kControl | kAlt));
  EXPECT_FALSE(holdsBack(kNum1, kSuper));
  EXPECT_EQ(sim.keyTap().passiveChords().size(), 2u * 8u + 10u * 4u);

  workingGroupSettings.setEnabled(false);
  EXPECT_TRUE(sim.keyTap().passiveChords().empty());

  workingGroupSettings.setEnabled(true);
  EXPECT_TRUE(holdsBack(kTab, kSuper));
}

TEST_F(KeyboardGrabsWiringTest, TheKeyboardIsCapturedWhileThePanelIsUp) {
  hold(kOption);
  press(GuideKeyCode::tab);
  EXPECT_FALSE(captured());
  settle();
  EXPECT_TRUE(captured());

  releaseModifiers();
  settle();
  EXPECT_FALSE(manager.isShow());
  EXPECT_FALSE(captured());

  hold(kOption);
  press(GuideKeyCode::tab);
  settle();
  press(GuideKeyCode::esc);
  settle();
  EXPECT_FALSE(captured());
}

TEST_F(KeyboardGrabsWiringTest, AClickOnAWindowTileLetsTheKeyboardGo) {
  hold(kOption);
  press(GuideKeyCode::tab);
  settle();
  ASSERT_TRUE(captured());
  ASSERT_TRUE(selectedWindow());

  // The panel hides itself and raises the window clicked.
  manager.send(WorkingGroupActions::FrontmostWindow{*selectedWindow()});
  settle();
  EXPECT_FALSE(manager.isShow());
  EXPECT_FALSE(captured());
}

TEST_F(KeyboardGrabsWiringTest, TheKeyboardIsCapturedWhileTheGuideIsUp) {
  shortcuts.send(ShowGuide{kVisible, {200, 200, 800, 600}});
  EXPECT_TRUE(captured());

  shortcuts.send(HideGuide{});
  EXPECT_FALSE(captured());
}

}  // namespace
}  // namespace tilora
