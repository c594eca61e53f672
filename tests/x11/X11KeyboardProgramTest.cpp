#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppSetup.h"
#include "app/Platform.h"
#include "app/Services.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotkeyRegistrar.h"
#include "platform/x11/X11KeyEventTap.h"
#include "platform/x11/X11KeyGrabs.h"
#include "platform/x11/X11RunningApplications.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Trust.h"
#include "platform/x11/X11WindowFrames.h"
#include "platform/x11/X11WindowObservation.h"
#include "platform/xdg/DesktopWorkspace.h"
#include "platform/xkb/XkbKeyTable.h"
#include "store/CoreDataUtils.h"
#include "store/ShortcutClient.h"
#include "store/TextEquivalence.h"
#include "support/BlankDoubles.h"
#include "support/TempDir.h"
#include "x11/support/KeyReceiver.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/RealTimeScheduler.h"
#include "x11/support/TestClient.h"
#include "x11/support/X11MainLoop.h"
#include "x11/support/X11ProgramPlatform.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

using namespace ShortcutsActions;
using testing::KeyReceiver;
using testing::KeyTyper;
using testing::knownWindow;
using testing::RealTimeScheduler;
using testing::TempDir;
using testing::TestClient;
using testing::X11MainLoop;
using testing::X11ProgramPlatform;
using testing::XServer;

// Control-Option-L, as the user records it.
const KeyChord kLayoutChord{"l", ClassicModifiers::control | ClassicModifiers::option, false};

// A panel window that draws nothing and counts its showings.
class CountingPanelView : public WorkingGroupPanelView {
 public:
  explicit CountingPanelView(int& shown) : shown_(shown) {}

  void setFrame(Rect) override {}
  double contentWidth() const override { return XServer::kWidth; }
  void show() override { ++shown_; }
  void hide() override {}
  void fadeIn(double) override {}
  void activateApplication() override {}
  void stateChanged(const WorkingGroupState&) override {}

 private:
  int& shown_;
};

// A tray icon that draws nothing and writes down the messages it shows.
class MessageLog : public StatusItem {
 public:
  explicit MessageLog(std::vector<std::string>& messages) : messages_(messages) {}

  void setVisible(bool) override {}
  void showMessage(const std::string& title, const std::string& text) override {
    messages_.push_back(title + ": " + text);
  }

 private:
  std::vector<std::string>& messages_;
};

// Never asked: no feed address is set.
// The program's owners, wired and set up as the program does it, on a real
// display with Openbox: the X11 backend (screens, window observation, frames,
// running applications, the hotkey registrar and the key tap), desktop entries,
// a store file, and a main loop on the real clock. Keys are typed with XTest;
// the windows are our test client's.
class X11KeyboardProgramTest : public ::testing::Test {
 protected:
  X11KeyboardProgramTest() {
    setup.setUpServices();
    EXPECT_TRUE(loop.runUntil([&] { return services.desktop.observation != nullptr; }));
  }

  static XServer& startedServer(XServer& server) {
    server.startWindowManager();
    return server;
  }

  // Opens a window of the editor and waits until the layout store has it in
  // front and the working group counts it as the window used last.
  WindowRef openInFront(const std::string& name, const std::string& geometry) {
    const auto id =
        client.open(name, "class=editor,Editor pid=self title=" + name + " geometry=" + geometry);
    WindowRef window;
    EXPECT_TRUE(loop.runUntil([&] {
      window = knownWindow(*services.desktop.observation, id);
      const auto& recent = services.dispatch.recentWindowIds();
      return window && services.layout.state().frontmostWindow == window && !recent.empty() &&
             recent.front() == window->identity();
    }));
    return window;
  }

  ServiceViews views() {
    return {
        .statusItem = [this](MenubarManager&) { return std::make_unique<MessageLog>(messages); },
        .guide =
            [](LayoutGuideView::Intents) { return std::make_unique<testing::BlankGuideView>(); },
        .panel =
            [this](Rect, WorkingGroupPanelView::Links) {
              return std::make_unique<CountingPanelView>(panelShown);
            }};
  }

  static ProgramLinks program() {
    return {.version = {.shortVersion = "0.1.0", .buildNumber = "1"},
            .ownBundleId = "tilora.desktop",
            .relaunch = [] {},
            .quit = [] {}};
  }

  XServer server;
  XServer& withWindowManager = startedServer(server);
  TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  X11ProgramPlatform desk{server.display()};
  X11MainLoop& loop = desk.loop;
  int panelShown = 0;
  std::vector<std::string> messages;
  Services services{
      desk.platform, views(), data,
      ServiceClients::live(data, exactTextEquality, AppCatalogue(desk.workspace, desk.running)),
      program()};
  AppSetup setup{services};
  ShortcutManager& shortcuts = services.shortcuts;
  LayoutManager& layout = services.layout;
  WorkingGroupManager& workingGroup = services.workingGroup;
  TestClient client{server.display()};
  KeyTyper typist{server.display()};
};

TEST_F(X11KeyboardProgramTest, TheLayoutHotkeyThenLeftThenUpMovesTheWindowToHalfThenQuarter) {
  shortcuts.send(UpdateShortcut{kLayoutChord, ShortcutClient::kLayoutWindowType});
  // Away from the corner: each step moves the window as well as sizing it, and
  // the window manager carries the move out after the step has read the frame
  // back.
  const WindowRef window = openInFront("Notes", "500x400+300+200");
  ASSERT_TRUE(window);

  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  ASSERT_TRUE(loop.runUntil([&] { return shortcuts.state().guideIsShow; }));
  typist.tap(XKB_KEY_Left);
  const Rect leftHalf{0, 0, XServer::kWidth / 2, XServer::kHeight};
  ASSERT_TRUE(loop.runUntil([&] { return window->frame() == leftHalf; }))
      << ::testing::PrintToString(window->frame());
  typist.tap(XKB_KEY_Up);
  const Rect topLeftQuarter{0, 0, XServer::kWidth / 2, XServer::kHeight / 2};
  EXPECT_TRUE(loop.runUntil([&] { return window->frame() == topLeftQuarter; }))
      << ::testing::PrintToString(window->frame());
}

TEST_F(X11KeyboardProgramTest, AWindowWiderThanTheRightHalfIsPushedBackInsideTheScreen) {
  shortcuts.send(UpdateShortcut{kLayoutChord, ShortcutClient::kLayoutWindowType});
  const WindowRef window = openInFront("Wide", "1700x400+300+200 min=1600x100");
  ASSERT_TRUE(window);

  typist.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  ASSERT_TRUE(loop.runUntil([&] { return shortcuts.state().guideIsShow; }));
  typist.tap(XKB_KEY_Right);
  // The window keeps its minimum width and its right edge meets the screen's.
  EXPECT_TRUE(loop.runUntil([&] {
    const Rect frame = window->frame();
    return frame.width > 1600 && frame.width < 1700 && frame.y == 0 &&
           frame.height == XServer::kHeight && frame.x + frame.width == XServer::kWidth;
  })) << ::testing::PrintToString(window->frame());
}

TEST_F(X11KeyboardProgramTest, AltTabThroughAGroupOfThreeRaisesTheSecondWhenAltIsReleased) {
  WindowRef c = openInFront("C", "400x300+100+100");
  WindowRef b = openInFront("B", "400x300+200+200");
  WindowRef a = openInFront("A", "400x300+300+300");
  ASSERT_TRUE(a && b && c);
  for (const auto& window : {c, b, a}) workingGroup.addToGroup(window, 0);

  typist.press(XKB_KEY_Alt_L);
  typist.tap(XKB_KEY_Tab);
  ASSERT_TRUE(loop.runUntil([&] { return workingGroup.isShow(); }));
  EXPECT_EQ(panelShown, 1);
  typist.release(XKB_KEY_Alt_L);

  ASSERT_TRUE(loop.runUntil([&] { return layout.state().frontmostWindow == b; }));
  EXPECT_FALSE(workingGroup.isShow());
}

// The window manager holds Alt+Tab (it took it while the working group was
// off): Alt+Tab opens nothing and raises nothing, and the tray says once which
// chord is taken and how to choose another.
TEST_F(X11KeyboardProgramTest, AltTabTheWindowManagerHoldsOpensNothingAndIsToldOnce) {
  WindowRef c = openInFront("C", "400x300+100+100");
  WindowRef b = openInFront("B", "400x300+200+200");
  WindowRef a = openInFront("A", "400x300+300+300");
  ASSERT_TRUE(a && b && c);
  for (const auto& window : {c, b, a}) workingGroup.addToGroup(window, 0);
  shortcuts.setWorkingGroupEnabled(false);
  loop.settle();
  auto windowManager = X11Connection::open(server.display());
  X11KeyGrabs windowManagerKeys{*windowManager};
  ASSERT_TRUE(windowManagerKeys.grab(GrabClient::hotkeys, {0x30, ClassicModifiers::option, false}));
  shortcuts.setWorkingGroupEnabled(true);

  for (int time = 0; time < 2; ++time) {
    typist.press(XKB_KEY_Alt_L);
    typist.tap(XKB_KEY_Tab);
    typist.release(XKB_KEY_Alt_L);
  }
  // Alt with the key above Tab is still Tilora's: its panel is the first to open.
  typist.press(XKB_KEY_Alt_L);
  typist.tap(XKB_KEY_grave);
  ASSERT_TRUE(loop.runUntil([&] { return panelShown > 0; }));
  EXPECT_EQ(panelShown, 1);
  EXPECT_TRUE(workingGroup.state().singleGroup);
  EXPECT_EQ(layout.state().frontmostWindow, a);
  typist.release(XKB_KEY_Alt_L);

  shortcuts.setWorkingGroupEnabled(false);
  shortcuts.setWorkingGroupEnabled(true);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Alt+Tab is already used by another program"), std::string::npos)
      << messages[0];
  EXPECT_NE(messages[0].find("\"Use Super+Tab\""), std::string::npos) << messages[0];
  EXPECT_NE(shortcuts.takenChordsText().find("Alt+Tab"), std::string::npos);
}

// With the keyboard side running on US, French and German layouts, Control
// and Alt with the digit row and Alt with letters reach the focused
// application: none of them is bound. Super with a digit opens its group, on
// the same key on every layout.
TEST_F(X11KeyboardProgramTest, KeysNobodyBoundReachTheApplicationOnUsFrenchAndGermanLayouts) {
  struct Layout {
    const char* name;
    std::vector<std::string> digitRow;
  };
  const std::vector<std::string> digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  const std::vector<Layout> layouts = {
      {"us", digits},
      {"fr",
       {"ampersand", "eacute", "quotedbl", "apostrophe", "parenleft", "minus", "egrave",
        "underscore", "ccedilla", "agrave"}},
      {"de", digits},
  };
  KeyReceiver receiver{server.display()};
  for (const Layout& layout : layouts) {
    ASSERT_EQ(server.run({"setxkbmap", layout.name}), 0);
    typist.reloadKeymap();
    receiver.reloadKeymap();
    loop.settle();

    std::vector<std::string> expected;
    for (int key = 1; key <= 10; ++key) {
      const std::string name = "AE" + std::string(key < 10 ? "0" : "") + std::to_string(key);
      typist.chordOnKey({XKB_KEY_Control_L}, name);
      typist.chordOnKey({XKB_KEY_Alt_L}, name);
      expected.push_back("Control+" + layout.digitRow[key - 1]);
      expected.push_back("Alt+" + layout.digitRow[key - 1]);
    }
    for (xkb_keysym_t letter = XKB_KEY_a; letter <= XKB_KEY_z; ++letter) {
      typist.chord({XKB_KEY_Alt_L}, letter);
      expected.push_back("Alt+" + std::string(1, static_cast<char>('a' + (letter - XKB_KEY_a))));
    }
    typist.tap(XKB_KEY_F12);
    EXPECT_EQ(receiver.keysBefore(XKB_KEY_F12), expected) << layout.name;

    typist.press(XKB_KEY_Super_L);
    typist.chordOnKey({}, "AE01");
    EXPECT_TRUE(loop.runUntil([&] { return workingGroup.isShow(); })) << layout.name;
    EXPECT_EQ(workingGroup.singleGroupIndex(), 0) << layout.name;
    typist.release(XKB_KEY_Super_L);
    ASSERT_TRUE(loop.runUntil([&] { return !workingGroup.isShow(); })) << layout.name;
    loop.settle();
  }
}

}  // namespace
}  // namespace tilora
