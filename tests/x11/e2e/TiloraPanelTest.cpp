// The built tilora program's working-group panel on Xvfb with Openbox, with
// and without a compositing manager (xcompmgr), seen from outside: Alt+Tab
// draws the panel over the screen, and its add menu can be used with the mouse
// while the program holds the keyboard.

#include <gtest/gtest.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/X11Connection.h"
#include "store/CoreDataUtils.h"
#include "store/Entities.h"
#include "store/TextEquivalence.h"
#include "store/WindowClient.h"
#include "store/WorkingGroupClient.h"
#include "support/EffectResults.h"
#include "x11/e2e/DesktopWatcher.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/EventWait.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/ProbeWindow.h"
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

// The notes application has a desktop entry, so the add menu lists it.
const std::string kNotesId = "notes.desktop";
const std::string kNotesEntry =
    "[Desktop Entry]\nType=Application\nName=Notes\nExec=true\nStartupWMClass=Notes\n";
const Rect kScreen{0, 0, XServer::kWidth, XServer::kHeight};

std::string notes(const std::string& title, int offset) {
  return "class=notes,Notes title=" + title + " geometry=500x400+" + std::to_string(200 + offset) +
         "+" + std::to_string(150 + offset);
}

// Top-level override-redirect windows on screen, as root-window rectangles,
// oldest first.
std::vector<Rect> overrideRedirectWindows(X11Connection& x) {
  std::vector<Rect> found;
  auto tree = x.reply(xcb_query_tree_reply, xcb_query_tree(x.raw(), x.root()), "tree");
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    auto attributes = x.reply(xcb_get_window_attributes_reply,
                              xcb_get_window_attributes(x.raw(), children[i]), "attributes");
    if (!attributes || !attributes->override_redirect ||
        attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
      continue;
    }
    auto geometry =
        x.reply(xcb_get_geometry_reply, xcb_get_geometry(x.raw(), children[i]), "geometry");
    if (geometry) {
      found.push_back({double(geometry->x), double(geometry->y), double(geometry->width),
                       double(geometry->height)});
    }
  }
  return found;
}

xcb_window_t activeWindow(X11Connection& x) {
  auto reply = x.reply(xcb_get_property_reply,
                       xcb_get_property(x.raw(), 0, x.root(), x.atom(Atom::_NET_ACTIVE_WINDOW),
                                        XCB_ATOM_WINDOW, 0, 1),
                       "active window");
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return XCB_NONE;
  return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

class TiloraPanelTest : public ::testing::TestWithParam<bool> {
 protected:
  TiloraPanelTest() {
    server.startWindowManager();
    if (GetParam()) {
      compositor = std::make_unique<ChildProcess>(ChildProcess::Options{
          .arguments = {"xcompmgr"}, .environment = {{"DISPLAY", server.display()}}});
    }
    const auto applications = home.storeFile().parent_path().parent_path() / "applications";
    std::filesystem::create_directories(applications);
    testing::writeFile(applications / kNotesId, kNotesEntry);
    CoreDataUtils data(home.storeFile());
    WindowClient::live(data).matchLayout(testing::kProbeApplication, {}, testing::kProbeTitle, "",
                                         testing::kProbeFractions);
    // The three notes windows belong in the first group.
    for (const char* title : {"A", "B", "C"}) {
      data.container().insert(WorkingGroupWindow{kNotesId, 0, title});
    }
    data.save();
  }

  // Starts the program, opens C, B and A (A in front) and waits until the
  // program has taken them in.
  void startWithThreeWindows() {
    startProgram();
    c = client.open("C", notes("C", 0));
    b = client.open("B", notes("B", 60));
    a = client.open("A", notes("A", 120));
    ASSERT_TRUE(testing::waitForCondition(*x, [&] { return activeWindow(*x) == a; }));
    waitUntilPlacing();
  }

  // Opens A, B and C and brings A to the front before the program starts: the
  // program finds them listed in that order, and as only A comes to the front
  // while it runs, their group keeps that order whatever it makes of their
  // recent use.
  void startBehindThreeWindows() {
    a = client.open("A", notes("A", 0));
    b = client.open("B", notes("B", 60));
    c = client.open("C", notes("C", 120));
    ASSERT_TRUE(watcher.activate(a));
    startProgram();
    waitUntilPlacing();
  }

  void startProgram() {
    tilora = std::make_unique<ChildProcess>(home.program(server.display()));
    if (!tray.waitForIcon()) throw std::runtime_error("tilora put no icon in the tray");
  }

  // The program places a window it has a layout for once it runs its event
  // loop, with its key tap started; the front-most window comes back after.
  void waitUntilPlacing() {
    const auto probe = client.open("probe", testing::kProbeOptions);
    ASSERT_TRUE(watcher.waitForFrame(probe, testing::probeFrame(kScreen)))
        << "tilora did not place the probe";
    client.close("probe");
    ASSERT_TRUE(testing::waitForCondition(*x, [&] { return activeWindow(*x) == a; }));
  }

  // Holds Alt and taps Tab until the panel is drawn: the program answers its
  // keys a moment after its tray icon appears.
  bool openPanelHoldingAlt() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      typist.press(XKB_KEY_Alt_L);
      typist.tap(XKB_KEY_Tab);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (std::chrono::steady_clock::now() < deadline) {
        if (panelShown()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      typist.release(XKB_KEY_Alt_L);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return false;
  }

  bool panelShown() {
    for (const Rect& window : overrideRedirectWindows(*x)) {
      if (window == kScreen) return true;
    }
    return false;
  }

  void clickAt(Point at) {
    const auto px = static_cast<std::int16_t>(at.x);
    const auto py = static_cast<std::int16_t>(at.y);
    xcb_test_fake_input(x->raw(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x->root(), px, py, 0);
    x->sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    xcb_test_fake_input(x->raw(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(x->raw(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    x->sync();
  }

  // A popup menu opened after the panel: an override-redirect window other than it.
  std::optional<Rect> newestMenu(std::size_t menusBefore) {
    std::optional<Rect> menu;
    testing::waitForCondition(*x, [&] {
      std::vector<Rect> menus;
      for (const Rect& window : overrideRedirectWindows(*x)) {
        if (window != kScreen && window.width > 20 && window.height > 10) menus.push_back(window);
      }
      if (menus.size() <= menusBefore) return false;
      menu = menus.back();
      return true;
    });
    return menu;
  }

  bool storedInGroup(const std::string& title, std::int32_t group) {
    CoreDataUtils data(home.storeFile());
    for (const auto& records :
         testing::effectResults(WorkingGroupClient::live(data, exactTextEquality).all())) {
      for (const auto& record : records) {
        if (record.title == title && record.groupIndex == group) return true;
      }
    }
    return false;
  }

  XServer server;
  std::unique_ptr<ChildProcess> compositor;
  TiloraHome home;
  TrayHost tray{server.display()};
  DesktopWatcher watcher{server.display()};
  TestClient client{server.display()};
  KeyTyper typist{server.display()};
  std::unique_ptr<X11Connection> x = X11Connection::open(server.display());
  std::unique_ptr<ChildProcess> tilora;
  xcb_window_t a = 0, b = 0, c = 0;
};

// Alt+Tab, Tab, release: the panel is drawn over the screen, the selection
// steps from A, the front-most window, past B to C, and letting go of Alt
// raises C.
TEST_P(TiloraPanelTest, AltTabTabRaisesTheChosenWindowAfterDrawingThePanel) {
  using Kind = DesktopWatcher::Sighting::Kind;
  startBehindThreeWindows();
  const std::size_t before = watcher.sightings().size();

  typist.press(XKB_KEY_Alt_L);
  typist.tap(XKB_KEY_Tab);
  typist.tap(XKB_KEY_Tab);
  typist.release(XKB_KEY_Alt_L);

  ASSERT_TRUE(watcher.waitForActiveWindow(c)) << "C was not raised";
  const auto& seen = watcher.sightings();
  std::optional<std::size_t> panelMapped;
  std::size_t lastActiveChange = 0;
  for (std::size_t i = before; i < seen.size(); ++i) {
    if (seen[i].kind == Kind::activeWindowChanged) lastActiveChange = i;
    if (!panelMapped && seen[i].kind == Kind::overrideRedirectMapped &&
        watcher.geometryOf(seen[i].window) == kScreen) {
      panelMapped = i;
    }
  }
  ASSERT_TRUE(panelMapped) << "no panel was drawn";
  EXPECT_LT(*panelMapped, lastActiveChange) << "the panel came after the window was raised";
  EXPECT_TRUE(testing::waitForCondition(*x, [&] { return !panelShown(); }));
}

// Rows on the 2560 × 1600 screen, all groups, three in use: group 1 selected
// (110 high), groups 2 and 3 and the trailing row empty (20 each), 8 apart and
// centred: group 2's row spans y 821 to 841, its add tile starts at x 16.
TEST_P(TiloraPanelTest, AnAddMenuItemCanBeClickedWhileTheKeyboardIsHeld) {
  startWithThreeWindows();
  ASSERT_TRUE(openPanelHoldingAlt());

  clickAt({50, 831});
  const auto menu = newestMenu(0);
  ASSERT_TRUE(menu) << "no add menu opened";
  clickAt({menu->x + 30, menu->y + 12});
  const auto windows = newestMenu(1);
  ASSERT_TRUE(windows) << "no submenu of the notes windows opened";
  // Its windows in the order the program knows them: C first.
  clickAt({windows->x + 30, windows->y + 12});

  EXPECT_TRUE(testing::waitForCondition(*x, [&] { return storedInGroup("C", 1); }));
  EXPECT_TRUE(panelShown()) << "the panel stays while Alt is held";
  typist.release(XKB_KEY_Alt_L);
}

INSTANTIATE_TEST_SUITE_P(CompositorOrNot, TiloraPanelTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "WithCompositor" : "WithoutCompositor";
});

}  // namespace
}  // namespace tilora
