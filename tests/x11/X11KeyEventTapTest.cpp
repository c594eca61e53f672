#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/tap/KeyTapLogic.h"
#include "keyboard/tap/WorkingGroupChords.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "platform/x11/X11KeyEventTap.h"
#include "platform/x11/X11KeyGrabs.h"
#include "platform/x11/X11KeyState.h"
#include "x11/support/KeyReceiver.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/RealTimeScheduler.h"
#include "x11/support/X11MainLoop.h"
#include "x11/support/XServer.h"

namespace tilora {

inline void PrintTo(const KeyEvent& e, std::ostream* os) {
  *os << "{" << static_cast<int>(e.type) << ", 0x" << std::hex << e.keyCode << ", 0x" << e.flags
      << std::dec << "}";
}

namespace {

using testing::KeyReceiver;
using testing::KeyTyper;
using testing::RealTimeScheduler;
using testing::X11MainLoop;
using testing::XServer;

using Keys = std::vector<std::string>;

constexpr auto kKeyDown = KeyEventType::keyDown;
constexpr auto kFlags = KeyEventType::flagsChanged;
constexpr std::uint64_t kShift = EventFlags::shift;
constexpr std::uint64_t kControl = EventFlags::control;
constexpr std::uint64_t kOption = EventFlags::option;
constexpr std::uint64_t kCommand = EventFlags::command;
const HotKeyChord kControlAltL{0x25, ClassicModifiers::control | ClassicModifiers::option, false};
const HotKeyChord kAltTab{0x30, ClassicModifiers::option, false};
// Alt opens the panel, Control a group.
constexpr WorkingGroupMasks kAltAndControl{kOption, kControl};

// The key tap of a program on its own display, with a client window that has
// the focus; keys typed with XTest. The tap's events reach the main thread as
// the program's tap sends its work there.
class X11KeyEventTapTest : public ::testing::Test {
 protected:
  X11KeyEventTapTest() {
    EXPECT_TRUE(tap.start([this](const KeyEvent& event) {
      mainQueue.post([this, event] { events.push_back(event); });
      return TapVerdict::pass;
    }));
  }

  // Runs the main loop until the tap has reported a key-down of `keyCode`.
  bool sawKeyDown(std::uint16_t keyCode) {
    return loop.runUntil([&] {
      return std::any_of(events.begin(), events.end(), [&](const KeyEvent& e) {
        return e.type == kKeyDown && e.keyCode == keyCode;
      });
    });
  }
  std::vector<std::uint16_t> keysDown() const {
    std::vector<std::uint16_t> codes;
    for (const auto& event : events) {
      if (event.type == kKeyDown) codes.push_back(event.keyCode);
    }
    return codes;
  }

  XServer server;
  std::unique_ptr<X11Connection> connection = X11Connection::open(server.display());
  RealTimeScheduler mainQueue;
  X11MainLoop loop{*connection, mainQueue};
  X11HotkeyRegistrar hotkeys{*connection};
  X11KeyEventTap tap{*connection, hotkeys, server.display()};
  KeyReceiver receiver{server.display()};
  KeyTyper typist{server.display()};
  std::vector<KeyEvent> events;
};

TEST_F(X11KeyEventTapTest, ReportsKeyDownsAndModifierChangesWithTheProgramsKeyCodes) {
  typist.press(XKB_KEY_Shift_L);
  typist.tap(XKB_KEY_1);
  typist.release(XKB_KEY_Shift_L);
  typist.press(XKB_KEY_Alt_L);
  ASSERT_TRUE(loop.runUntil([&] { return events.size() == 4; }));
  EXPECT_EQ(tap.currentModifierFlags(), kOption);
  typist.tap(XKB_KEY_Tab);
  typist.release(XKB_KEY_Alt_L);
  typist.tap(XKB_KEY_Super_L);
  typist.chord({XKB_KEY_Control_R}, XKB_KEY_F5);
  typist.tap(XKB_KEY_XF86AudioMute);
  ASSERT_TRUE(sawKeyDown(X11KeyState::kUnknownKeyCode));

  const std::vector<KeyEvent> expected = {
      {kFlags, 0x38, kShift},     {kKeyDown, 0x12, kShift},  {kFlags, 0x38, 0},
      {kFlags, 0x3A, kOption},    {kKeyDown, 0x30, kOption}, {kFlags, 0x3A, 0},
      {kFlags, 0x37, kCommand},   {kFlags, 0x37, 0},         {kFlags, 0x3E, kControl},
      {kKeyDown, 0x60, kControl}, {kFlags, 0x3E, 0},         {kKeyDown, 0xFFFF, 0},
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(tap.currentModifierFlags(), 0u);
}

TEST_F(X11KeyEventTapTest, StartingAgainMakesNoSecondTap) {
  int secondTapEvents = 0;
  EXPECT_TRUE(tap.start([&](const KeyEvent&) {
    ++secondTapEvents;
    return TapVerdict::pass;
  }));
  typist.tap(XKB_KEY_a);
  ASSERT_TRUE(sawKeyDown(0x00));
  EXPECT_EQ(keysDown(), std::vector<std::uint16_t>{0x00});
  EXPECT_EQ(secondTapEvents, 0);
}

TEST_F(X11KeyEventTapTest, TheWorkingGroupChordsNeverReachTheFocusedClientOtherKeysDoUntouched) {
  tap.setPassiveChords(workingGroupChords(kAltAndControl));
  typist.chord({XKB_KEY_Alt_L}, XKB_KEY_a);
  typist.chord({XKB_KEY_Alt_L}, XKB_KEY_Tab);
  typist.chord({XKB_KEY_Alt_L, XKB_KEY_Shift_L}, XKB_KEY_Tab);
  typist.chord({XKB_KEY_Alt_L}, XKB_KEY_grave);
  typist.chord({XKB_KEY_Control_L}, XKB_KEY_1);
  typist.chord({XKB_KEY_Control_L}, XKB_KEY_Tab);
  typist.tap(XKB_KEY_z);

  EXPECT_EQ(receiver.keysBefore(XKB_KEY_z), (Keys{"Alt+a", "Control+Tab"}));
  // The tap sees the keys held back all the same.
  ASSERT_TRUE(sawKeyDown(0x06));
  EXPECT_EQ(keysDown(), (std::vector<std::uint16_t>{0x00, 0x30, 0x30, 0x32, 0x12, 0x30, 0x06}));
}

TEST_F(X11KeyEventTapTest, WhileCapturedEveryKeyComesToTheTapAloneAndHotkeysRest) {
  std::vector<std::string> fired;
  ASSERT_TRUE(hotkeys.registerHotKey("layout", kControlAltL,
                                     [&](const std::string& id) { fired.push_back(id); }));
  tap.setKeyboardCaptured(true);
  typist.tap(XKB_KEY_a);
  typist.tap(XKB_KEY_Left);
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  typist.tap(XKB_KEY_Escape);
  ASSERT_TRUE(sawKeyDown(0x35));
  loop.settle();
  EXPECT_TRUE(fired.empty());

  tap.setKeyboardCaptured(false);
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  typist.tap(XKB_KEY_b);
  typist.tap(XKB_KEY_z);
  EXPECT_EQ(receiver.keysBefore(XKB_KEY_z), Keys{"b"});
  ASSERT_TRUE(loop.runUntil([&] { return !fired.empty(); }));
  EXPECT_EQ(fired, std::vector<std::string>{"layout"});
}

// One table of grabs on the connection: a hotkey on a working-group chord
// fires nothing (the tap sees keys first), and letting go of every hotkey
// leaves the tap's grabs in place.
TEST_F(X11KeyEventTapTest, AHotkeyOnAWorkingGroupChordIsTheTapsAndItsGrabsOutliveTheHotkeys) {
  std::vector<std::string> fired;
  const auto record = [&](const std::string& id) { fired.push_back(id); };
  ASSERT_TRUE(hotkeys.registerHotKey("alt-tab", kAltTab, record));
  ASSERT_TRUE(hotkeys.registerHotKey("layout", kControlAltL, record));
  tap.setPassiveChords(workingGroupChords(kAltAndControl));
  typist.chord({XKB_KEY_Alt_L}, XKB_KEY_Tab);
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  ASSERT_TRUE(loop.runUntil([&] { return !fired.empty(); }));
  EXPECT_EQ(fired, std::vector<std::string>{"layout"});
  EXPECT_TRUE(sawKeyDown(0x30));

  hotkeys.unregisterAll();
  loop.settle();
  typist.chord({XKB_KEY_Alt_L}, XKB_KEY_Tab);
  typist.chord({XKB_KEY_Control_L}, XKB_KEY_1);
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  typist.tap(XKB_KEY_z);
  EXPECT_EQ(receiver.keysBefore(XKB_KEY_z), (Keys{"Alt+Control+l"}));
}

// Another program (a window manager, say) holds Alt+Tab: the tap is told,
// and the chord reaches that program; the other chords are held all the same.
TEST_F(X11KeyEventTapTest, ChordsAnotherProgramHoldsAreReportedAndLeftToIt) {
  auto windowManager = X11Connection::open(server.display());
  X11KeyGrabs windowManagerKeys{*windowManager};
  ASSERT_TRUE(windowManagerKeys.grab(GrabClient::hotkeys, kAltTab));
  std::vector<HotKeyChord> refused;
  tap.onChordsRefused([&](const std::vector<HotKeyChord>& chords) { refused = chords; });

  tap.setPassiveChords(workingGroupChords(kAltAndControl));

  EXPECT_EQ(refused, std::vector<HotKeyChord>{kAltTab});
  typist.chord({XKB_KEY_Alt_L}, XKB_KEY_grave);
  typist.chord({XKB_KEY_Alt_L, XKB_KEY_Shift_L}, XKB_KEY_Tab);
  typist.tap(XKB_KEY_z);
  EXPECT_EQ(receiver.keysBefore(XKB_KEY_z), Keys{});
}

// On French (AZERTY) and German (QWERTZ) keyboards the working-group keys
// stay where they are on a US keyboard: the digit row and the key above Tab,
// whatever they type. Alt with the AZERTY 7 key (where "`" is on the third
// level) is the application's.
TEST_F(X11KeyEventTapTest, TheWorkingGroupKeysKeepTheirPlacesOnFrenchAndGermanLayouts) {
  tap.setPassiveChords(workingGroupChords({kOption, kCommand}));
  struct Layout {
    const char* name;
    const char* seven;
  };
  for (const Layout& layout : {Layout{"fr", "egrave"}, Layout{"de", "7"}}) {
    ASSERT_EQ(server.run({"setxkbmap", layout.name}), 0);
    typist.reloadKeymap();
    receiver.reloadKeymap();
    loop.settle();
    events.clear();

    typist.chordOnKey({XKB_KEY_Alt_L}, "AE07");
    typist.chordOnKey({XKB_KEY_Super_L}, "AE01");
    typist.chordOnKey({XKB_KEY_Alt_L}, "TLDE");
    typist.chordOnKey({XKB_KEY_Super_L}, "AE10");
    typist.tap(XKB_KEY_Escape);

    EXPECT_EQ(receiver.keysBefore(XKB_KEY_Escape), Keys{std::string("Alt+") + layout.seven})
        << layout.name;
    ASSERT_TRUE(sawKeyDown(0x35)) << layout.name;
    EXPECT_EQ(keysDown(), (std::vector<std::uint16_t>{0x1A, 0x12, 0x32, 0x1D, 0x35}))
        << layout.name;
  }
}

}  // namespace
}  // namespace tilora
