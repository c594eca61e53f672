/*
 * Tests the simulated hotkey registrar. Chords registered with a handler are matched by press(),
 * which returns how many registrations matched and leaves their handlers to the TestScheduler, so
 * nothing fires until runUntilIdle. The fixture's recorder() appends each fired identifier to
 * fired, which lets tests check both the order and the number of handler calls. failRegistration
 * and unregisterAll decide which chords stay registered.
 */
#include <gtest/gtest.h>

#include "arch/TestScheduler.h"
#include "platform/sim/SimHotkeyRegistrar.h"

namespace tilora {
namespace {

constexpr HotKeyChord kCommandL{37, ClassicModifiers::command};
constexpr HotKeyChord kControlL{37, ClassicModifiers::control};
// The third field marks a doubled-modifier chord. The test below shows such a chord matching on
// its modifier alone, so its key code 0 plays no part in the match.
constexpr HotKeyChord kDoubleCommand{0, ClassicModifiers::command, true};

class SimHotkeyRegistrarTest : public ::testing::Test {
 protected:
  HotkeyRegistrar::Handler recorder() {
    return [this](const std::string& identifier) { fired.push_back(identifier); };
  }

  TestScheduler scheduler;
  SimHotkeyRegistrar registrar{scheduler};
  std::vector<std::string> fired;
};

TEST_F(SimHotkeyRegistrarTest, PressFiresOnlyRegisteredChordsOnALaterTurn) {
  ASSERT_TRUE(registrar.registerHotKey("layout", kCommandL, recorder()));
  ASSERT_TRUE(registrar.registerHotKey("also-layout", kCommandL, recorder()));

  EXPECT_EQ(registrar.press(kControlL), 0);
  // Both registrations of the same chord are kept, so one press reports 2 and queues both handlers
  // in registration order, while the unmatched chord before it reports 0.
  EXPECT_EQ(registrar.press(kCommandL), 2);
  EXPECT_TRUE(fired.empty());
  scheduler.runUntilIdle();

  EXPECT_EQ(fired, (std::vector<std::string>{"layout", "also-layout"}));
}

TEST_F(SimHotkeyRegistrarTest, DoubledModifierMatchesOnItsModifierAlone) {
  registrar.registerHotKey("double", kDoubleCommand, recorder());

  // Key code 99 differs from the registered 0 yet still matches. A plain press of the same
  // modifier does not match, and neither does a doubled press of another modifier.
  EXPECT_EQ(registrar.press({99, ClassicModifiers::command, true}), 1);
  EXPECT_EQ(registrar.press(kCommandL), 0);
  EXPECT_EQ(registrar.press({0, ClassicModifiers::option, true}), 0);
}

TEST_F(SimHotkeyRegistrarTest, RefusedChordIsNotRegistered) {
  registrar.failRegistration(kCommandL);

  EXPECT_FALSE(registrar.registerHotKey("layout", kCommandL, recorder()));
  EXPECT_TRUE(registrar.registerHotKey("other", kControlL, recorder()));

  EXPECT_EQ(registrar.registrations(),
            (std::vector<SimHotkeyRegistrar::Registration>{{"other", kControlL}}));
  // The refused chord leaves no registration behind, so pressing it matches nothing.
  EXPECT_EQ(registrar.press(kCommandL), 0);
}

TEST_F(SimHotkeyRegistrarTest, UnregisterAllStopsEveryHotkey) {
  registrar.registerHotKey("layout", kCommandL, recorder());
  registrar.registerHotKey("double", kDoubleCommand, recorder());

  registrar.unregisterAll();
  registrar.press(kCommandL);
  registrar.press(kDoubleCommand);
  scheduler.runUntilIdle();

  EXPECT_TRUE(registrar.registrations().empty());
  EXPECT_TRUE(fired.empty());
}

}  // namespace
}  // namespace tilora
