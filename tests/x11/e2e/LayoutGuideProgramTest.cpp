// The built tilora program on Xvfb with Openbox and two monitors: the layout
// hotkey brings up the guide over the front window's monitor, outlines that
// window, and leaves the active window alone; with and without a compositing
// manager.

#include <gtest/gtest.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ModifierMasks.h"
#include "store/CoreDataUtils.h"
#include "store/KeyChord.h"
#include "store/ShortcutClient.h"
#include "x11/e2e/DesktopWatcher.h"
#include "x11/e2e/WindowPixels.h"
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
using testing::Pixel;
using testing::TestClient;
using testing::TiloraHome;
using testing::TrayHost;
using testing::XServer;

// The right monitor, where the notes window opens.
constexpr Rect kRightMonitor{1280, 0, 1280, 1024};
// An x of 1600 lies within the right monitor's span from 1280 to 2560, so the window opens there.
const std::string kNotes = "class=notes,Notes title=Shopping geometry=500x360+1600+300";

// The bool parameter chooses whether xcompmgr runs beside the window manager.
class LayoutGuideProgramTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Only the compositing instance is skipped; the one without a compositor runs anyway.
    if (withCompositor() && access("/usr/bin/xcompmgr", X_OK) != 0) {
      GTEST_SKIP() << "xcompmgr is not installed";
    }
    // The second monitor's offset (+1280+0) and its size (1280 by 1024) match kRightMonitor.
    server.setMonitors({"*L 1280/320x800/200+0+0 screen", "R 1280/320x1024/256+1280+0 none"});
    server.startWindowManager();
    if (withCompositor()) {
      compositor = std::make_unique<ChildProcess>(ChildProcess::Options{
          .arguments = {"xcompmgr"}, .environment = {{"DISPLAY", server.display()}}});
    }
    // The hotkey is stored before startTilora runs, so the program starts with Control+Alt+L as
    // its layout hotkey.
    CoreDataUtils data(home.storeFile());
    const KeyChord chord{"l", ClassicModifiers::control | ClassicModifiers::option, false};
    ShortcutClient::live(data).updateShortcut(chord, ShortcutClient::kLayoutWindowType);
    // With this selection, x receives the MapNotify events that typeHotkeyUntilTheGuideShows
    // drains. None are queued from before this call.
    x->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  }

  static bool withCompositor() { return GetParam(); }

  std::unique_ptr<ChildProcess> startTilora() {
    auto tilora = std::make_unique<ChildProcess>(home.program(server.display()));
    // ADD_FAILURE lets the test go on, and its later assertions then fail; a throw would stop it
    // instead.
    if (!tray.waitForIcon()) ADD_FAILURE() << "tilora put no icon in the tray";
    return tilora;
  }

  xcb_window_t activeWindow() const {
    auto reply =
        x->reply(xcb_get_property_reply,
                 xcb_get_property(x->raw(), 0, x->root(), x->atom(Atom::_NET_ACTIVE_WINDOW),
                                  XCB_ATOM_WINDOW, 0, 1),
                 "read _NET_ACTIVE_WINDOW");
    // Unlike DesktopWatcher's reading, any value of at least 4 bytes is accepted, and its first
    // window is taken.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  }

  bool isTilorasWindow(xcb_window_t window) const {
    auto reply = x->reply(
        xcb_get_property_reply,
        xcb_get_property(x->raw(), 0, window, x->atom(Atom::WM_CLASS), XCB_ATOM_STRING, 0, 64),
        "read WM_CLASS");
    if (!reply) return false;
    // WM_CLASS holds the instance and the class, separated by a NUL. The search covers both parts,
    // up to the 64 units requested.
    const std::string text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    return text.find("tilora") != std::string::npos;
  }

  // Types the layout hotkey until an override-redirect window of Tilora's
  // is mapped: Tilora grabs its hotkeys a little after its tray icon shows.
  std::optional<xcb_window_t> typeHotkeyUntilTheGuideShows() {
    std::optional<xcb_window_t> guide;
    keys.chordUntil({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l, [&] {
      x->sync();
      // Each attempt drains every queued event. Maps of other override-redirect windows, such as
      // menus, fail the WM_CLASS check.
      while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(x->raw())}) {
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(*event);
        // If several of Tilora's windows map in one drain, the last one is kept.
        if (map.override_redirect && isTilorasWindow(map.window)) guide = map.window;
      }
      return guide.has_value();
    });
    return guide;
  }

  Rect rootGeometryOf(xcb_window_t window) const {
    auto geometry =
        x->reply(xcb_get_geometry_reply, xcb_get_geometry(x->raw(), window), "guide geometry");
    // translate_coordinates gives the window's origin in root coordinates even when it is nested
    // under another window.
    auto origin =
        x->reply(xcb_translate_coordinates_reply,
                 xcb_translate_coordinates(x->raw(), window, x->root(), 0, 0), "guide origin");
    // On a failed query the result is an empty Rect, which then fails the comparison with
    // kRightMonitor.
    if (!geometry || !origin) return {};
    return {double(origin->dst_x), double(origin->dst_y), double(geometry->width),
            double(geometry->height)};
  }

  bool waitForPixel(xcb_window_t window, Point at, const std::function<bool(Pixel)>& wanted) {
    return testing::waitForCondition(*x, [&] {
      // The pixel can be missing or not yet drawn, so the wait retries until it exists and
      // matches.
      const auto pixel = testing::pixelOf(*x, window, at);
      return pixel && wanted(*pixel);
    });
  }

  XServer server;
  std::unique_ptr<ChildProcess> compositor;
  TiloraHome home;
  TrayHost tray{server.display()};
  DesktopWatcher watcher{server.display()};
  TestClient client{server.display()};
  KeyTyper keys{server.display()};
  std::unique_ptr<X11Connection> x = X11Connection::open(server.display());
};

TEST_P(LayoutGuideProgramTest, OutlinesTheFrontWindowOnItsMonitorAndLeavesTheFocusAlone) {
  auto tilora = startTilora();
  const xcb_window_t notes = client.open("notes", kNotes);
  // The window manager must first activate notes, so that the guide has a front window to outline.
  ASSERT_TRUE(testing::waitForCondition(*x, [&] { return activeWindow() == notes; }));
  const auto frame = watcher.frameOf(notes);
  ASSERT_TRUE(frame);

  const auto guide = typeHotkeyUntilTheGuideShows();
  ASSERT_TRUE(guide) << "no guide was mapped";
  // The guide covers the whole right monitor, neither the notes window nor the whole screen.
  EXPECT_EQ(rootGeometryOf(*guide), kRightMonitor);

  // This converts to the guide's own coordinates, whose origin is (1280, 0). For example, a frame
  // at x 1600 gives 1600 + 2 - 1280 = 322, two pixels inside the frame's left edge, at half its
  // height.
  const Point onTheOutline{frame->x + 2 - kRightMonitor.x, frame->y + frame->height / 2};
  EXPECT_TRUE(waitForPixel(*guide, onTheOutline, [](Pixel p) {
    // Ranges rather than an exact colour let the check pass both with and without xcompmgr.
    return p.blue > 200 && p.red < 60 && p.green > 100 && p.green < 170;
  })) << "no blue outline on the notes window's left edge";
  // (40, 40) in the guide is (1320, 40) on the screen, well away from the notes window, where the
  // guide is expected to be dark.
  const Point outside{40, 40};
  EXPECT_TRUE(waitForPixel(*guide, outside,
                           [](Pixel p) { return p.red < 60 && p.green < 60 && p.blue < 60; }));

  // The round trip makes sure the server has handled what came before, so any focus change the
  // guide caused would show in _NET_ACTIVE_WINDOW.
  x->sync();
  EXPECT_EQ(activeWindow(), notes);

  keys.tap(XKB_KEY_Escape);
  // A destroyed guide gives no attributes reply and keeps the wait false, so the guide must still
  // exist and be unmapped.
  EXPECT_TRUE(testing::waitForCondition(*x, [&] {
    auto attributes = x->reply(xcb_get_window_attributes_reply,
                               xcb_get_window_attributes(x->raw(), *guide), "guide attributes");
    return attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
  }));
  EXPECT_EQ(activeWindow(), notes);
}

// The name function gives the two instances readable names in the test output.
INSTANTIATE_TEST_SUITE_P(Compositing, LayoutGuideProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithXcompmgr" : "WithoutCompositor");
                         });

}  // namespace
}  // namespace tilora
