/*
 * Tests XkbKeyTable, which maps between key names, numeric key codes and xkb keysyms. One test
 * checks that names and key codes map one-to-one across the whole table. Fixed cases pin specific
 * names to codes in both directions. Others cover alternate spellings that are accepted or
 * refused, and that every guide key and group digit key has a name. The last test checks that each
 * key's keysym leads back to the same key code.
 */
#include "platform/xkb/XkbKeyTable.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keyboard/GuideKeyCode.h"

namespace tilora {
namespace {

class XkbKeyTableTest : public ::testing::Test {
 protected:
  XkbKeyTable keys;
};

TEST_F(XkbKeyTableTest, EveryNameReadsBackAsTheSameKey) {
  const auto names = keys.names();
  std::set<std::uint16_t> keyCodes;
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto keyCode = keys.keyCodeForName(name);
    ASSERT_TRUE(keyCode.has_value());
    EXPECT_EQ(keys.nameForKeyCode(*keyCode), name);
    keyCodes.insert(*keyCode);
  }
  // Together with the readback above, these two size checks prove the names are distinct and each
  // gets its own key code, so the mapping is one-to-one.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(keyCodes.size(), names.size());
}

TEST_F(XkbKeyTableTest, NamesAreKeysymNamesOverTheClassicKeyCodes) {
  struct Case {
    const char* name;
    std::uint16_t keyCode;
  };
  // The names follow keysym spellings, for example Prior and Next rather than Page_Up and
  // Page_Down. Each pair is checked in both directions.
  const std::vector<Case> cases = {
      {"a", 0},           {"s", 1},         {"z", 6},       {"l", 37},
      {"1", 18},          {"5", 23},        {"0", 29},      {"Return", 36},
      {"Tab", 48},        {"space", 49},    {"grave", 50},  {"BackSpace", 51},
      {"Escape", 53},     {"Delete", 117},  {"minus", 27},  {"bracketleft", 33},
      {"apostrophe", 39}, {"F1", 122},      {"F5", 96},     {"F12", 111},
      {"F20", 90},        {"Left", 123},    {"Right", 124}, {"Down", 125},
      {"Up", 126},        {"Prior", 116},   {"Next", 121},  {"Home", 115},
      {"End", 119},       {"KP_Enter", 76}, {"KP_0", 82},   {"KP_Equal", 81},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keys.nameForKeyCode(c.keyCode), c.name);
    EXPECT_EQ(keys.keyCodeForName(c.name), c.keyCode);
  }
}

TEST_F(XkbKeyTableTest, ReadsOtherSpellingsOfAKeyAndRefusesNamesOfNoChordKey) {
  // A is accepted as a spelling of code 0, whose name reads back as the lowercase a. Page_Up and
  // Page_Down resolve to the codes named Prior and Next.
  EXPECT_EQ(keys.keyCodeForName("A"), 0);
  EXPECT_EQ(keys.keyCodeForName("Page_Up"), 116);
  EXPECT_EQ(keys.keyCodeForName("Page_Down"), 121);
  // Refused names: empty, unknown, modifier keysyms and a keysym the table lacks. The trailing
  // space shows names are not trimmed. Accepting A but refusing return shows there is no general
  // case folding.
  for (const char* name : {"", "NoSuchKey", "Shift_L", "Super_L", "exclam", "a ", "return"}) {
    EXPECT_EQ(keys.keyCodeForName(name), std::nullopt) << '"' << name << '"';
  }
  EXPECT_EQ(keys.nameForKeyCode(0x37), std::nullopt);  // Command is no chord key
}

TEST_F(XkbKeyTableTest, HasEveryLayoutModeAndWorkingGroupKey) {
  const std::vector<GuideKeyCode> guideKeys = {
      GuideKeyCode::left,  GuideKeyCode::right, GuideKeyCode::up,
      GuideKeyCode::down,  GuideKeyCode::esc,   GuideKeyCode::tab,
      GuideKeyCode::grave, GuideKeyCode::enter, GuideKeyCode::space};
  for (auto key : guideKeys) {
    // GuideKeyCode values are cast straight to key codes, so they must use this table's numbering.
    EXPECT_TRUE(keys.nameForKeyCode(static_cast<std::uint16_t>(key)).has_value())
        << static_cast<int>(key);
  }
  for (auto digit : kGroupDigitKeys) {
    auto name = keys.nameForKeyCode(static_cast<std::uint16_t>(digit));
    ASSERT_TRUE(name.has_value());
    // Each group digit key's name must be exactly one character long.
    EXPECT_EQ(name->size(), 1u);
  }
}

TEST_F(XkbKeyTableTest, KeysymsLeadBackToTheirKeys) {
  for (const auto& name : keys.names()) {
    SCOPED_TRACE(name);
    // The dereference relies on every name from names() resolving, as the first test checks.
    const auto keyCode = *keys.keyCodeForName(name);
    auto keysym = keys.keysymForKeyCode(keyCode);
    ASSERT_TRUE(keysym.has_value());
    EXPECT_EQ(keys.keyCodeForKeysym(*keysym), keyCode);
  }
  EXPECT_EQ(keys.keysymForKeyCode(36), std::uint32_t{XKB_KEY_Return});
  EXPECT_EQ(keys.keyCodeForKeysym(XKB_KEY_Q), 12);
  // Shift_L has no key code, matching the refusal of its name above.
  EXPECT_EQ(keys.keyCodeForKeysym(XKB_KEY_Shift_L), std::nullopt);
  EXPECT_EQ(keys.keysymForKeyCode(0x37), std::nullopt);
}

}  // namespace
}  // namespace tilora
