/*
 * Checks how a KeyChord is built from a key name plus either a classic modifier mask or event
 * flags, and how doubled-modifier chords are made. Also checks conversion between the two modifier
 * encodings, turning a chord into a registrar HotKeyChord through the key table, and rebuilding a
 * stored ShortcutMirror. A chord stores the table's own spelling of the key name. An unknown name
 * gives no chord, as does a classic-mask bit outside the four modifiers, whereas extra event-flag
 * bits are dropped.
 */
#include "store/KeyChord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/hotkeys/TestKeyTable.h"
#include "platform/ModifierMasks.h"
#include "store/ShortcutMirror.h"

namespace tilora {
namespace {

using testing::TestKeyTable;

constexpr std::uint32_t kCommand = ClassicModifiers::command;
constexpr std::uint32_t kShift = ClassicModifiers::shift;
constexpr std::uint32_t kOption = ClassicModifiers::option;
constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kAlphaLock = 0x0400;  // a classic mask bit that is no modifier
constexpr std::uint64_t kCapsLockFlag = 0x10000;
constexpr std::uint64_t kKeypadFlag = 0x200000;

class KeyChordTest : public ::testing::Test {
 protected:
  TestKeyTable keys;
};

TEST_F(KeyChordTest, KeyWithClassicMaskKeepsTheTablesNameAndRefusesUnknownKeysOrBits) {
  struct Case {
    std::string keyName;
    std::uint32_t mask;
    std::optional<KeyChord> expected;
  };
  // The capital "L" comes back as the table's "l". The empty and unknown names find no key, and a
  // bit beyond the four modifiers refuses the chord rather than being masked off.
  const std::vector<Case> cases = {
      {"l", kCommand, KeyChord{"l", kCommand, false}},
      {"L", kCommand | kShift, KeyChord{"l", kCommand | kShift, false}},
      {"F5", 0, KeyChord{"F5", 0, false}},
      {"Return", kCommand | kShift | kOption | kControl,
       KeyChord{"Return", kCommand | kShift | kOption | kControl, false}},
      {"NoSuchKey", kCommand, std::nullopt},
      {"", kCommand, std::nullopt},
      {"l", kCommand | kAlphaLock, std::nullopt},
      {"l", 0x100000, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyName + " with mask " + std::to_string(c.mask));
    EXPECT_EQ(KeyChord::withModifiers(c.keyName, c.mask, keys), c.expected);
  }
}

TEST_F(KeyChordTest, DoubledChordNeedsExactlyOneModifier) {
  for (std::uint32_t modifier : {kCommand, kShift, kOption, kControl}) {
    // A doubled chord keeps an empty key name; the modifier alone is its trigger.
    EXPECT_EQ(KeyChord::doubledModifier(modifier), (KeyChord{"", modifier, true}));
  }
  for (std::uint32_t mask :
       {0u, kCommand | kShift, kOption | kControl, kAlphaLock, kCommand | kAlphaLock, 0x100000u}) {
    // Zero, two modifiers, or any non-modifier bit all give no doubled chord.
    EXPECT_EQ(KeyChord::doubledModifier(mask), std::nullopt) << "mask " << mask;
  }
}

TEST_F(KeyChordTest, KeyWithEventFlagsTakesTheFourModifiersAndDropsOtherBits) {
  EXPECT_EQ(KeyChord::withEventFlags("a", EventFlags::command | EventFlags::shift, keys),
            (KeyChord{"a", kCommand | kShift, false}));
  EXPECT_EQ(KeyChord::withEventFlags("a", EventFlags::option | EventFlags::control, keys),
            (KeyChord{"a", kOption | kControl, false}));
  // Caps lock, keypad and the other event bits are discarded here, unlike the classic-mask path,
  // which refuses extra bits.
  EXPECT_EQ(
      KeyChord::withEventFlags("a", EventFlags::command | kCapsLockFlag | kKeypadFlag | 0x8, keys),
      (KeyChord{"a", kCommand, false}));
  EXPECT_EQ(KeyChord::withEventFlags("NoSuchKey", EventFlags::command, keys), std::nullopt);
}

TEST_F(KeyChordTest, ModifierEncodingsPairCommandSuperOptionAltControlAndShift) {
  EXPECT_EQ(eventFlagsOfClassicMask(0x0100), 0x100000u);
  EXPECT_EQ(eventFlagsOfClassicMask(0x0800), 0x80000u);
  EXPECT_EQ(eventFlagsOfClassicMask(0x1000), 0x40000u);
  EXPECT_EQ(eventFlagsOfClassicMask(0x0200), 0x20000u);
  // The loop steps by 0x0100 up to the full modifier mask, and the & keeps only modifier bits.
  // Each mask it reaches must therefore survive a round trip through event flags.
  for (std::uint32_t mask = 0; mask <= kClassicModifierBits; mask += 0x0100) {
    const std::uint32_t modifiers = mask & kClassicModifierBits;
    EXPECT_EQ(classicMaskOfEventFlags(eventFlagsOfClassicMask(modifiers)), modifiers);
  }
  // Alpha lock is dropped in conversion while shift survives; caps lock likewise disappears going
  // the other way.
  EXPECT_EQ(eventFlagsOfClassicMask(kAlphaLock | kShift), EventFlags::shift);
  EXPECT_EQ(classicMaskOfEventFlags(kCapsLockFlag | EventFlags::control), kControl);
}

TEST_F(KeyChordTest, RegistrarChordCarriesTheKeyCodeOrOnlyTheDoubledModifier) {
  EXPECT_EQ((KeyChord{"l", kCommand, false}.hotKeyChord(keys)),
            (HotKeyChord{TestKeyTable::kL, kCommand, false}));
  // A doubled chord ignores its key name and gets key code 0 with the modifier.
  EXPECT_EQ((KeyChord{"l", kControl, true}.hotKeyChord(keys)), (HotKeyChord{0, kControl, true}));
  // A name the table does not know gives no registrar chord.
  EXPECT_EQ((KeyChord{"gone", kCommand, false}.hotKeyChord(keys)), std::nullopt);
}

TEST_F(KeyChordTest, RebuildsAStoredBinding) {
  struct Case {
    const char* what;
    std::optional<std::string> key;
    std::int32_t modifiers;
    bool doubled;
    std::optional<KeyChord> expected;
  };
  // A doubled binding takes only its modifier, so any key is ignored, even an unknown one. Two
  // modifiers are refused, and so is a negative mask.
  const std::vector<Case> cases = {
      {"key with modifiers", "l", 0x0900, false, KeyChord{"l", kCommand | kOption, false}},
      {"other spelling of a name", "L", 0x0100, false, KeyChord{"l", kCommand, false}},
      {"doubled without a key", std::nullopt, 0x1000, true, KeyChord{"", kControl, true}},
      {"doubled ignores its key", "NoSuchKey", 0x0200, true, KeyChord{"", kShift, true}},
      {"doubled with two modifiers", std::nullopt, 0x0300, true, std::nullopt},
      {"no key", std::nullopt, 0x0100, false, std::nullopt},
      {"unknown name", "NoSuchKey", 0x0100, false, std::nullopt},
      {"negative mask", "l", -1, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShortcutMirror shortcut{.key = c.key, .modifiers = c.modifiers, .doubledModifiers = c.doubled};
    EXPECT_EQ(chordFromShortcut(shortcut, keys), c.expected);
  }
}

}  // namespace
}  // namespace tilora
