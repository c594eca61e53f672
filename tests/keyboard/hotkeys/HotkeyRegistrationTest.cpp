/*
 * Checks that HotkeyRegistration turns stored shortcut bindings into registrar chords, and that
 * pressing a chord calls back with the binding's URI text. The fixture wires a simulated registrar
 * on a test scheduler, the test key table, and a callback that appends fired ids. pressAndCollect
 * presses a chord and runs the scheduler. The tests cover which bindings register, a chord the
 * registrar refuses, a second registerAll replacing the first, and unregisterAll.
 */
#include "keyboard/hotkeys/HotkeyRegistration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "keyboard/hotkeys/TestKeyTable.h"
#include "platform/sim/SimHotkeyRegistrar.h"

namespace tilora {
namespace {

using testing::TestKeyTable;
using Registration = SimHotkeyRegistrar::Registration;

constexpr std::int32_t kCommand = ClassicModifiers::command;
constexpr std::int32_t kControl = ClassicModifiers::control;
constexpr HotKeyChord kCommandL{TestKeyTable::kL, ClassicModifiers::command};
constexpr HotKeyChord kControlA{TestKeyTable::kA, ClassicModifiers::control};
constexpr HotKeyChord kDoubleControl{0, ClassicModifiers::control, true};

ShortcutMirror binding(std::int64_t row, std::optional<std::string> key, std::int32_t modifiers,
                       bool doubled = false) {
  // All bindings share one record identifier text and differ by row, so each row gives a distinct
  // URI.
  return {.id = RecordId("2F6C9A1E-5B7D-4C1A-9E3F-7A8B6C5D4E3F", Entity::shortcut, row),
          .key = std::move(key),
          .modifiers = modifiers,
          .enabled = true,
          .doubledModifiers = doubled};
}

class HotkeyRegistrationTest : public ::testing::Test {
 protected:
  std::vector<std::string> pressAndCollect(const HotKeyChord& chord) {
    fired.clear();
    registrar.press(chord);
    // The registrar is built on this scheduler, so running it lets anything the press posted reach
    // fired.
    scheduler.runUntilIdle();
    return fired;
  }

  TestScheduler scheduler;
  SimHotkeyRegistrar registrar{scheduler};
  TestKeyTable keys;
  std::vector<std::string> fired;
  HotkeyRegistration registration{registrar, keys,
                                  [this](const std::string& id) { fired.push_back(id); }};
};

TEST_F(HotkeyRegistrationTest, PressingARegisteredChordFiresWithTheBindingsUriText) {
  const auto layout = binding(1, "l", kCommand);
  // A doubled binding needs no key; it matches the chord with key code 0 and the control modifier
  // marked as doubled.
  const auto doubled = binding(2, std::nullopt, kControl, true);
  registration.registerAll({layout, doubled});

  EXPECT_EQ(pressAndCollect(kCommandL), (std::vector<std::string>{layout.id.uri()}));
  EXPECT_EQ(pressAndCollect(kDoubleControl), (std::vector<std::string>{doubled.id.uri()}));
  // Control-A was never registered, so pressing it fires nothing.
  EXPECT_TRUE(pressAndCollect(kControlA).empty());
}

TEST_F(HotkeyRegistrationTest, RegistersOnlyEnabledBindingsWhoseChordCanBeRebuilt) {
  auto disabled = binding(1, "a", kControl);
  disabled.enabled = false;
  const auto doubledWithoutKey = binding(2, std::nullopt, kControl, true);
  const auto unknownName = binding(3, "NoSuchKey", kCommand);
  const auto noKey = binding(4, std::nullopt, kCommand);
  const auto layout = binding(5, "L", kCommand);

  registration.registerAll({disabled, doubledWithoutKey, unknownName, noKey, layout});

  // Only the doubled binding and "L" register. The disabled binding, the unknown key name and the
  // plain binding without a key are all dropped, and "L" maps to the same chord as "l".
  EXPECT_EQ(registrar.registrations(),
            (std::vector<Registration>{{doubledWithoutKey.id.uri(), kDoubleControl},
                                       {layout.id.uri(), kCommandL}}));
  EXPECT_TRUE(pressAndCollect(kControlA).empty());
}

TEST_F(HotkeyRegistrationTest, ChordTheRegistrarRefusesDoesNotKeepTheOthersOut) {
  // The registrar refuses Command-L, which must not stop Control-A from registering.
  registrar.failRegistration(kCommandL);
  const auto refused = binding(1, "l", kCommand);
  const auto other = binding(2, "a", kControl);

  registration.registerAll({refused, other});

  EXPECT_EQ(registrar.registrations(), (std::vector<Registration>{{other.id.uri(), kControlA}}));
}

TEST_F(HotkeyRegistrationTest, ClearedChordDoesNothingOnceThePassRunsAgain) {
  const auto cleared = binding(1, "l", kCommand);
  const auto kept = binding(2, "a", kControl);
  registrar.registerHotKey("registered elsewhere", kDoubleControl, [](const std::string&) {});
  registration.registerAll({cleared, kept});

  // The second pass lists only kept, so the cleared binding must no longer fire.
  registration.registerAll({kept});

  EXPECT_TRUE(pressAndCollect(kCommandL).empty());
  EXPECT_TRUE(pressAndCollect(kDoubleControl).empty());
  EXPECT_EQ(pressAndCollect(kControlA), (std::vector<std::string>{kept.id.uri()}));
}

TEST_F(HotkeyRegistrationTest, UnregisterAllSilencesEveryBinding) {
  registration.registerAll({binding(1, "l", kCommand), binding(2, std::nullopt, kControl, true)});

  registration.unregisterAll();

  EXPECT_TRUE(registrar.registrations().empty());
  EXPECT_TRUE(pressAndCollect(kCommandL).empty());
  EXPECT_TRUE(pressAndCollect(kDoubleControl).empty());
}

}  // namespace
}  // namespace tilora
