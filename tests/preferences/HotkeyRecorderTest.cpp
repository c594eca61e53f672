/*
 * Drives HotkeyRecorder with xkb keysyms and event flags and checks each step it answers: a
 * recorded chord, a refusal with its reason, a cancel or a clear. Modifier changes carry a time in
 * seconds, so that two quick taps of one modifier can record a doubled chord. The file also checks
 * chordText and keyText, which turn stored chords and key names into the text shown to the user.
 */
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyEvents.h"
#include "platform/xkb/XkbKeyTable.h"
#include "preferences/HotkeyRecorder.h"
#include "store/ChordText.h"

namespace tilora {
namespace {

using Kind = RecorderStep::Kind;

// Event flags go in, and the classic modifier bits come out in recorded chords. Control maps to
// control, option (Alt) to option, command (Super) to command, and shift to shift.
constexpr std::uint64_t kCtrl = EventFlags::control;
constexpr std::uint64_t kAlt = EventFlags::option;
constexpr std::uint64_t kShift = EventFlags::shift;
constexpr std::uint64_t kSuper = EventFlags::command;
constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kOption = ClassicModifiers::option;
constexpr std::uint32_t kCommand = ClassicModifiers::command;
constexpr std::uint32_t kShiftMask = ClassicModifiers::shift;

class HotkeyRecorderTest : public ::testing::Test {
 protected:
  // keys is declared before recorder, and members initialise in declaration order. So the table
  // exists before the recorder is built from it.
  XkbKeyTable keys;
  HotkeyRecorder recorder{keys};
};

struct KeyCase {
  const char* what;
  std::uint32_t keysym;
  std::uint64_t flags;
  RecorderStep expected;
};

// A recorded chord is never a doubled one here; the third field stays false.
RecorderStep recorded(std::string key, std::uint32_t modifiers) {
  return {.kind = Kind::recorded, .chord = KeyChord{std::move(key), modifiers, false}};
}
RecorderStep refusal(std::string_view reason) {
  return {.kind = Kind::refused, .reason = std::string(reason)};
}

TEST_F(HotkeyRecorderTest, KeysWithTheirModifiersBecomeChords) {
  // Function keys may stand alone, while a bare letter or arrow is refused. Escape and BackSpace
  // only cancel or clear when bare; with Ctrl they are ordinary chords. A shifted capital is
  // stored under its lower-case name with the shift bit.
  const std::vector<KeyCase> cases = {
      {"Ctrl+Alt+L", XKB_KEY_l, kCtrl | kAlt, recorded("l", kControl | kOption)},
      {"a capital letter is its key", XKB_KEY_L, kCtrl | kShift,
       recorded("l", kControl | kShiftMask)},
      {"Super+Tab", XKB_KEY_Tab, kSuper, recorded("Tab", kCommand)},
      {"all four", XKB_KEY_Return, kCtrl | kAlt | kShift | kSuper,
       recorded("Return", kControl | kOption | kShiftMask | kCommand)},
      {"F5 alone", XKB_KEY_F5, 0, recorded("F5", 0)},
      {"Shift+F5", XKB_KEY_F5, kShift, recorded("F5", kShiftMask)},
      {"Ctrl+Esc is a chord", XKB_KEY_Escape, kCtrl, recorded("Escape", kControl)},
      {"Ctrl+Backspace is a chord", XKB_KEY_BackSpace, kCtrl, recorded("BackSpace", kControl)},
      {"a bare letter", XKB_KEY_l, 0, refusal(HotkeyRecorder::kNeedsModifier)},
      {"a bare arrow", XKB_KEY_Left, 0, refusal(HotkeyRecorder::kNeedsModifier)},
      {"a key outside the table", XKB_KEY_eacute, kCtrl, refusal(HotkeyRecorder::kUnknownKey)},
      {"Esc alone cancels", XKB_KEY_Escape, 0, {.kind = Kind::cancelled}},
      {"Backspace alone clears", XKB_KEY_BackSpace, 0, {.kind = Kind::cleared}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recorder.keyDown(c.keysym, c.flags), c.expected) << c.what;
  }
}

TEST_F(HotkeyRecorderTest, TwoTapsOfOneModifierRecordADoubledChord) {
  // Ctrl is pressed, released, pressed and released at most a tenth of a second apart. Every step
  // before the last release answers the empty step, and only the second release records.
  EXPECT_EQ(recorder.modifiersChanged(kCtrl, 0.0), RecorderStep{});
  EXPECT_EQ(recorder.modifiersChanged(0, 0.05), RecorderStep{});
  EXPECT_EQ(recorder.modifiersChanged(kCtrl, 0.15), RecorderStep{});
  const RecorderStep step = recorder.modifiersChanged(0, 0.2);

  EXPECT_EQ(step.kind, Kind::recorded);
  EXPECT_EQ(step.chord, KeyChord::doubledModifier(kControl));
}

TEST_F(HotkeyRecorderTest, AKeyBetweenTheTapsOrASlowSecondTapRecordsNoDoubledChord) {
  recorder.modifiersChanged(kAlt, 0.0);
  recorder.modifiersChanged(0, 0.05);
  // A key between the taps breaks the pair. The bare l also gets a refusal here, which this test
  // does not check.
  recorder.keyDown(XKB_KEY_l, 0);
  recorder.modifiersChanged(kAlt, 0.1);
  EXPECT_EQ(recorder.modifiersChanged(0, 0.15), RecorderStep{});

  // The same recorder is reused after the first sequence. Here the second press comes 0.95 s after
  // the first release, which is too slow to pair.
  recorder.modifiersChanged(kAlt, 1.0);
  recorder.modifiersChanged(0, 1.05);
  recorder.modifiersChanged(kAlt, 2.0);
  EXPECT_EQ(recorder.modifiersChanged(0, 2.05), RecorderStep{});
}

TEST_F(HotkeyRecorderTest, FunctionKeysAreF1ToF35) {
  for (const char* name : {"F1", "F12", "F20", "F35"}) {
    EXPECT_TRUE(HotkeyRecorder::isFunctionKey(name)) << name;
  }
  // A name must be a capital F followed by 1 to 35 and nothing else. So zero, 36, a trailing
  // letter and lower case all fail.
  for (const char* name : {"F", "F0", "F36", "F1a", "f5", "Find"}) {
    EXPECT_FALSE(HotkeyRecorder::isFunctionKey(name)) << name;
  }
}

TEST(ChordTextTest, ChordsReadAsLinuxUsersWriteThem) {
  // Modifiers show in the fixed order Ctrl, Alt, Shift, Super, whatever order the bits are
  // combined in. Keysym names turn into readable ones, for example Return as Enter, Prior as Page
  // Up and KP_ as Keypad.
  const std::vector<std::pair<KeyChord, std::string>> cases = {
      {{"l", kControl | kOption, false}, "Ctrl+Alt+L"},
      {{"Tab", kCommand, false}, "Super+Tab"},
      {{"F5", kShiftMask, false}, "Shift+F5"},
      {{"Return", kCommand | kShiftMask | kOption | kControl, false}, "Ctrl+Alt+Shift+Super+Enter"},
      {{"bracketleft", kControl, false}, "Ctrl+["},
      {{"Prior", kOption, false}, "Alt+Page Up"},
      {{"KP_1", kControl, false}, "Ctrl+Keypad 1"},
      {{"KP_Add", kControl, false}, "Ctrl+Keypad +"},
      {{"", kControl, true}, "Double Ctrl"},
      {{"", kCommand, true}, "Double Super"},
      // The modifiers alone, as the number keys' modifier is shown.
      {{"", kCommand, false}, "Super"},
      {{"", kControl | kOption, false}, "Ctrl+Alt"},
  };
  for (const auto& [chord, text] : cases) EXPECT_EQ(chordText(chord), text);
}

// Every key of the table has a name to show, and no two keys share one.
TEST(ChordTextTest, EveryKeyOfTheTableShowsUnderANameOfItsOwn) {
  const XkbKeyTable keys;
  std::vector<std::string> shown;
  // Each shown text is checked against all the earlier ones, so a clash is reported on the second
  // key that produces it.
  for (const auto& name : keys.names()) {
    const std::string text = keyText(name);
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_EQ(std::ranges::count(shown, text), 0) << name << " shows as " << text;
    shown.push_back(text);
  }
}

}  // namespace
}  // namespace tilora
