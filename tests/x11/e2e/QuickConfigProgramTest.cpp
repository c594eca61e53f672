// The built tilora program on Xvfb with Openbox: layout mode's Space opens the
// quick-config panel for the front window, which stays active; Save gives its
// application the grid the window fills, and the application's next window
// is placed by that rule.

#include <gtest/gtest.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/ModifierMasks.h"
#include "platform/x11/X11Connection.h"
#include "store/CoreDataUtils.h"
#include "store/KeyChord.h"
#include "store/ShortcutClient.h"
#include "support/TempDir.h"
#include "x11/e2e/DesktopWatcher.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/EventWait.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/TestClient.h"
#include "x11/support/TiloraHome.h"
#include "x11/support/TrayHost.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using testing::ChildProcess;
using testing::DesktopWatcher;
using testing::KeyTyper;
using testing::TestClient;
using testing::TiloraHome;
using testing::TrayHost;
using testing::XServer;

// The entry's StartupWMClass is Notes, the class part of the `class=notes,Notes` option that every
// test window here is opened with.
const std::string kNotesEntry =
    "[Desktop Entry]\nType=Application\nName=Notes\nExec=true\nStartupWMClass=Notes\n";

// Client options for a notes window. Only the title varies, so each window starts as a 500×400
// window at 700,500, and any other frame it ends up with comes from Tilora.
std::string notes(const std::string& title) {
  return "class=notes,Notes title=" + title + " geometry=500x400+700+500";
}

class QuickConfigProgramTest : public ::testing::Test {
 protected:
  // Everything Tilora reads at start is written before `startTilora`: the desktop entry for Notes
  // and the Control+Alt+L binding for the layout-window shortcut in the store.
  QuickConfigProgramTest() {
    server.startWindowManager();
    // storeFile() is <home>/data/tilora/Tilora3.sqlite, so two parent_path() calls give
    // <home>/data, the folder XDG_DATA_HOME points to.
    const auto applications = home.storeFile().parent_path().parent_path() / "applications";
    std::filesystem::create_directories(applications);
    testing::writeFile(applications / "notes.desktop", kNotesEntry);
    CoreDataUtils data(home.storeFile());
    const KeyChord chord{"l", ClassicModifiers::control | ClassicModifiers::option, false};
    ShortcutClient::live(data).updateShortcut(chord, ShortcutClient::kLayoutWindowType);
  }

  void startTilora() {
    tilora = std::make_unique<ChildProcess>(home.program(server.display()));
    ASSERT_TRUE(tray.waitForIcon()) << "tilora put no icon in the tray";
  }

  // Reads one 32-bit item of the root's _NET_ACTIVE_WINDOW. It gives XCB_NONE when there is no
  // reply or the value is not exactly 4 bytes, as when the property is unset.
  xcb_window_t activeWindow() const {
    auto reply =
        x->reply(xcb_get_property_reply,
                 xcb_get_property(x->raw(), 0, x->root(), x->atom(Atom::_NET_ACTIVE_WINDOW),
                                  XCB_ATOM_WINDOW, 0, 1),
                 "active window");
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return XCB_NONE;
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
  }

  // Types `key` in layout mode: the layout hotkey, again each second until
  // Tilora (which grabs its hotkeys a little after its icon shows) takes it,
  // which `done` tells.
  bool typeInLayoutMode(xkb_keysym_t key, const std::function<bool()>& done) {
    // The 15-second deadline bounds every retry together. Each round sends the hotkey, pauses 300
    // ms, taps `key`, then gives `done` one full waitForCondition wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      keys.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      keys.tap(key);
      if (testing::waitForCondition(*x, done)) return true;
    }
    return false;
  }

  // A left click near the bottom-right corner of the panel, on its Save.
  void clickSave(xcb_window_t panel) {
    // geometryOf gives the panel's rectangle inside its frame, so the root point is the frame
    // origin plus the panel's far edge less the offset. For example, a frame at 100,50 with maxX
    // 420 and maxY 330 gives a click at 468,357.
    const auto frame = watcher.frameOf(panel);
    // The window within its frame.
    const auto inFrame = watcher.geometryOf(panel);
    ASSERT_TRUE(frame && inFrame);
    const auto px = static_cast<std::int16_t>(frame->x + inFrame->maxX() - 52);
    const auto py = static_cast<std::int16_t>(frame->y + inFrame->maxY() - 23);
    // The pointer moves first, in root coordinates, and has 100 ms to arrive. The press and
    // release pass XCB_NONE, so they land wherever the pointer then is.
    xcb_test_fake_input(x->raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x->root(), px, py, 0);
    x->sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    xcb_test_fake_input(x->raw(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x->raw(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    x->sync();
  }

  // Viewable means the window and all its ancestors are mapped. A window that is gone gives no
  // reply and counts as unmapped.
  bool isMapped(xcb_window_t window) const {
    auto attributes = x->reply(xcb_get_window_attributes_reply,
                               xcb_get_window_attributes(x->raw(), window), "attributes");
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  // Members are built in declaration order, so the server is up before the tray, watcher, client,
  // typer and connection open its display. At the end they go in reverse: `tilora` before `home`,
  // and the server last.
  XServer server;
  TiloraHome home;
  std::unique_ptr<ChildProcess> tilora;
  TrayHost tray{server.display()};
  DesktopWatcher watcher{server.display()};
  TestClient client{server.display()};
  KeyTyper keys{server.display()};
  std::unique_ptr<X11Connection> x = X11Connection::open(server.display());
};

TEST_F(QuickConfigProgramTest, SpaceProposesTheWindowsHalfAndSaveLaysOutTheNextWindowByIt) {
  startTilora();
  const xcb_window_t first = client.open("first", notes("First"));
  ASSERT_TRUE(watcher.waitForActiveWindow(first));
  const auto opened = watcher.frameOf(first);
  ASSERT_TRUE(opened);

  // Layout mode's Left puts the window on the left half.
  ASSERT_TRUE(typeInLayoutMode(XKB_KEY_Left, [&] {
    const auto frame = watcher.frameOf(first);
    // A frame at x 0, narrower than the screen and unlike the opened one, can only come from the
    // Left command, since the window opened at x 700.
    return frame && frame->x == 0 && frame->width < XServer::kWidth && *frame != *opened;
  }));
  // The left-half frame is the one the saved rule must give the next notes window.
  const auto leftHalf = watcher.frameOf(first);
  ASSERT_TRUE(leftHalf);

  std::optional<xcb_window_t> panel;
  // The panel is looked up again in each round, and `panel` keeps the window once it is found.
  ASSERT_TRUE(typeInLayoutMode(XKB_KEY_space, [&] {
    panel = watcher.waitForClientTitled("Tilora quick setting");
    return panel.has_value();
  })) << "no quick-config panel";
  // The focus check and the click need the panel viewable, not just listed.
  ASSERT_TRUE(testing::waitForCondition(*x, [&] { return isMapped(*panel); }));
  x->sync();
  EXPECT_EQ(activeWindow(), first) << "the panel took the focus from the window it configures";

  clickSave(*panel);
  ASSERT_TRUE(testing::waitForCondition(*x, [&] { return !isMapped(*panel); }))
      << "the panel stayed open after Save";

  client.close("first");
  // The second window has the same class and starting geometry as the first, so only the saved
  // rule can put it on the left half.
  const xcb_window_t second = client.open("second", notes("Second"));
  EXPECT_TRUE(watcher.waitForFrame(second, *leftHalf))
      << "the new notes window was not placed by the saved rule";
}

}  // namespace
}  // namespace tilora
