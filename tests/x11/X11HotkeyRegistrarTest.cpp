/*
 * Tests X11HotkeyRegistrar against a private X server: keys are typed through XTest, and handlers
 * fire only while the test main loop runs. The fixture records fired identifiers and captures
 * debug log lines, so tests can check both what fired and what was reported. Cases cover clearing,
 * a chord another client already grabbed, lock keys, a modifier double tap, and keyboard-map
 * changes.
 */
#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "arch/DebugLog.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/RealTimeScheduler.h"
#include "x11/support/X11MainLoop.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::KeyTyper;
using testing::RealTimeScheduler;
using testing::X11MainLoop;
using testing::XServer;

// These are the program's own key codes, not X keycodes: the X keycode for l is 46, as used in the
// grab test below.
constexpr std::uint16_t kKeyL = 0x25;
constexpr std::uint16_t kKeyM = 0x2E;
constexpr std::uint32_t kControlAlt = ClassicModifiers::control | ClassicModifiers::option;
const HotKeyChord kControlAltL{kKeyL, kControlAlt, false};
const HotKeyChord kControlAltM{kKeyM, kControlAlt, false};
const HotKeyChord kSuperL{kKeyL, ClassicModifiers::command, false};
// A double tap of Control, with no key, marked by the last field.
const HotKeyChord kDoubleControl{0, ClassicModifiers::control, true};

// The hotkeys of a program on its own display, with nothing else running; keys
// typed with XTest, the handlers run from the program's main loop.
class X11HotkeyRegistrarTest : public ::testing::Test {
 protected:
  // The sink takes a lock because logged() may read `log` while a line is being appended.
  X11HotkeyRegistrarTest() {
    setDebugLogEnabled(true);
    setDebugLogSink([this](std::string_view line) {
      std::lock_guard lock(logMutex);
      log.emplace_back(line);
    });
  }
  // The sink is cleared before logging is disabled, so no later line reaches this destroyed
  // fixture.
  ~X11HotkeyRegistrarTest() override {
    setDebugLogSink(nullptr);
    setDebugLogEnabled(false);
  }

  bool add(const std::string& identifier, const HotKeyChord& chord) {
    return registrar.registerHotKey(identifier, chord,
                                    [this](const std::string& id) { fired.push_back(id); });
  }
  // Runs the main loop until the `count`th hotkey fired.
  bool firedCount(std::size_t count) {
    // Handlers run from the main loop, so `fired` only grows while runUntil is running.
    return loop.runUntil([&] { return fired.size() >= count; });
  }
  bool logged(const std::string& text) {
    std::lock_guard lock(logMutex);
    for (const auto& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Changes the keyboard map as a user's tool would, and lets the program see it.
  void xmodmap(const std::string& expression) {
    // settle lets the registrar see the new map before the typist reloads its own, so the next
    // typed keysym lands on the remapped keycode.
    ASSERT_EQ(server.run({"xmodmap", "-e", expression}), 0) << expression;
    loop.settle();
    typist.reloadKeymap();
  }

  // Members are built in declaration order, and each later one uses the server's display or the
  // connection declared before it.
  XServer server;
  std::unique_ptr<X11Connection> connection = X11Connection::open(server.display());
  RealTimeScheduler mainQueue;
  X11MainLoop loop{*connection, mainQueue};
  X11HotkeyRegistrar registrar{*connection};
  KeyTyper typist{server.display()};
  std::vector<std::string> fired;
  std::mutex logMutex;
  std::vector<std::string> log;
};

TEST_F(X11HotkeyRegistrarTest, FiresARegisteredHotkeyAndNotOneClearedSinceThen) {
  ASSERT_TRUE(add("layout", kControlAltL));
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  ASSERT_TRUE(firedCount(1));
  EXPECT_EQ(fired, std::vector<std::string>{"layout"});

  registrar.unregisterAll();
  ASSERT_TRUE(add("marker", kControlAltM));
  // The m chord is a marker: waiting for two fires proves the earlier l press was already handled
  // and did not fire.
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_m);
  ASSERT_TRUE(firedCount(2));
  EXPECT_EQ(fired, (std::vector<std::string>{"layout", "marker"}));
}

TEST_F(X11HotkeyRegistrarTest, AChordAnotherProgramHoldsIsReportedInWordsAndSkipped) {
  auto other = X11Connection::open(server.display());
  // A second X client grabs Control plus Mod1 on the l keycode with raw X values, so the
  // registrar's own grab of that chord conflicts.
  const std::uint16_t controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
  const xcb_keycode_t keyL = 46;
  ASSERT_TRUE(other->check(xcb_grab_key_checked(other->raw(), 0, other->root(), controlAlt, keyL,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                           "the other program's grab"));

  EXPECT_FALSE(add("taken", kControlAltL));
  EXPECT_TRUE(logged("Control+Alt+l is already taken by another program"));
  EXPECT_TRUE(add("free", kControlAltM));

  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_m);
  ASSERT_TRUE(firedCount(1));
  EXPECT_EQ(fired, std::vector<std::string>{"free"});
}

TEST_F(X11HotkeyRegistrarTest, FiresWithCapsLockOrNumLockOn) {
  ASSERT_TRUE(add("layout", kControlAltL));
  const std::vector<std::pair<std::string, std::vector<xkb_keysym_t>>> cases = {
      {"NumLock", {XKB_KEY_Num_Lock}},
      {"CapsLock", {XKB_KEY_Caps_Lock}},
      {"both", {XKB_KEY_Num_Lock, XKB_KEY_Caps_Lock}},
  };
  for (const auto& [name, locks] : cases) {
    SCOPED_TRACE(name);
    // Each lock key is tapped on here and tapped again below, so every case starts with both locks
    // off.
    for (auto lock : locks) typist.tap(lock);
    typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
    // Read after typing, this is still the old count, because nothing fires until the loop runs.
    const std::size_t before = fired.size();
    EXPECT_TRUE(firedCount(before + 1));
    for (auto lock : locks) typist.tap(lock);
  }
}

TEST_F(X11HotkeyRegistrarTest, ADoubleTapOfAModifierFiresItsDoubledChord) {
  ASSERT_TRUE(add("double", kDoubleControl));
  ASSERT_TRUE(add("marker", kControlAltM));

  typist.tap(XKB_KEY_Control_L);
  typist.tap(XKB_KEY_Control_L);
  ASSERT_TRUE(firedCount(1));

  // A key in between is no double tap.
  typist.tap(XKB_KEY_Control_L);
  // The a tap between the Control taps breaks the double tap; the marker chord then shows that the
  // sequence was handled without firing "double".
  typist.tap(XKB_KEY_a);
  typist.tap(XKB_KEY_Control_L);
  typist.chord({XKB_KEY_Alt_L, XKB_KEY_Control_L}, XKB_KEY_m);
  ASSERT_TRUE(firedCount(2));
  EXPECT_EQ(fired, (std::vector<std::string>{"double", "marker"}));
}

TEST_F(X11HotkeyRegistrarTest, GrabsTheNewKeyAfterTheKeyboardMapChanges) {
  ASSERT_TRUE(add("layout", kControlAltL));
  // The l and m keys trade places.
  xmodmap("keycode 46 = m M");
  xmodmap("keycode 58 = l L");

  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  ASSERT_TRUE(firedCount(1));
  EXPECT_EQ(fired, std::vector<std::string>{"layout"});
}

TEST_F(X11HotkeyRegistrarTest, FindsSuperOnTheModifierTheMappingGivesIt) {
  // Super_L now sets mod3 instead of mod4, so the Super chord fires only if the registrar reads
  // the modifier from the current mapping.
  xmodmap("clear mod4");
  xmodmap("add mod3 = Super_L");
  ASSERT_TRUE(add("super", kSuperL));

  typist.chord({XKB_KEY_Super_L}, XKB_KEY_l);
  ASSERT_TRUE(firedCount(1));
  EXPECT_EQ(fired, std::vector<std::string>{"super"});
}

}  // namespace
}  // namespace tilora
