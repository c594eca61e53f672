// The built tilora program's first run on Xvfb: started before any window
// manager it says what is missing and waits on its desktop page, moves on once
// Openbox runs, records the layout hotkey, and sets up once when its window
// closes. Then a whole tutorial run typed with XTest, after which the keyboard
// belongs to the applications again.

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/LandingView.h"
#include "app/tutorial/TutorialView.h"
#include "platform/ModifierMasks.h"
#include "store/CoreDataUtils.h"
#include "store/KeyChord.h"
#include "store/ShortcutClient.h"
#include "x11/e2e/DesktopWatcher.h"
#include "x11/e2e/WindowPixels.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/EventWait.h"
#include "x11/support/KeyReceiver.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/TestClient.h"
#include "x11/support/TiloraHome.h"
#include "x11/support/TrayHost.h"
#include "x11/support/WindowManager.h"
#include "x11/support/XServer.h"

namespace tilora {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::DesktopWatcher;
using testing::KeyReceiver;
using testing::KeyTyper;
using testing::Pixel;
using testing::TestClient;
using testing::TiloraHome;
using testing::TrayHost;
using testing::XServer;

const KeyChord kControlAltL{"l", ClassicModifiers::control | ClassicModifiers::option, false};

int brightness(Pixel p) {
  return p.red + p.green + p.blue;
}

class FirstRunProgramTest : public ::testing::Test {
 protected:
  std::unique_ptr<ChildProcess> startTilora(const TiloraHome& home) {
    return std::make_unique<ChildProcess>(home.program(server.display()));
  }

  // Waits for a window of that title, with or without a window manager.
  std::optional<xcb_window_t> waitForWindowTitled(const std::string& title,
                                                  std::chrono::seconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto window = testing::windowTitled(*x, title)) return window;
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  bool waitUntilGone(xcb_window_t window) {
    return testing::waitForCondition(*x, [&] { return !testing::pixelOf(*x, window, {0, 0}); });
  }

  // A line of the program's output that contains `text`.
  std::optional<std::string> waitForOutput(ChildProcess& program, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      auto line = program.readLine(500ms);
      if (line && line->find(text) != std::string::npos) return line;
    }
    return std::nullopt;
  }

  // Types the layout hotkey until `shown` holds: the hotkeys are grabbed a
  // little after the set-up starts.
  bool typeHotkeyUntil(const std::function<bool()>& shown) {
    return keys.chordUntil({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l, shown);
  }

  bool guideIsMapped() {
    x->sync();
    bool mapped = false;
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(x->raw())}) {
      if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      mapped = mapped || reinterpret_cast<const xcb_map_notify_event_t&>(*event).override_redirect;
    }
    return mapped;
  }

  // With TILORA_SCREENSHOTS set to a folder, saves the whole screen there.
  virtual void screenshot(const std::string& name) const {
    const char* folder = std::getenv("TILORA_SCREENSHOTS");
    if (!folder || !*folder) return;
    std::this_thread::sleep_for(150ms);
    server.run({"import", "-window", "root", std::string(folder) + "/" + name + ".png"});
  }

  XServer server;
  TrayHost tray{server.display()};
  KeyTyper keys{server.display()};
  std::unique_ptr<X11Connection> x = X11Connection::open(server.display());
};

TEST_F(FirstRunProgramTest, WaitsForAWindowManagerThenRecordsTheHotkeyAndSetsUpOnClose) {
  TiloraHome home;  // the first run was made before: the desktop page comes first
  auto tilora = startTilora(home);
  const auto said = waitForOutput(*tilora, "No EWMH window manager is running");
  EXPECT_TRUE(said) << "the program did not say what is missing";
  const auto desktopPage = waitForWindowTitled(landingTitle(LandingPage::desktop));
  ASSERT_TRUE(desktopPage) << "no first-run window on its desktop page";

  server.startWindowManager();
  const auto settingsPage = waitForWindowTitled(landingTitle(LandingPage::settings), 5s);
  ASSERT_TRUE(settingsPage) << "the window did not move on once Openbox ran";

  DesktopWatcher watcher{server.display()};
  ASSERT_TRUE(watcher.activate(*settingsPage));
  // The recorder has the focus on this page; Space starts recording.
  keys.tap(XKB_KEY_space);
  keys.chord({XKB_KEY_Control_L, XKB_KEY_Alt_L}, XKB_KEY_l);
  std::this_thread::sleep_for(300ms);
  watcher.close(*settingsPage);
  ASSERT_TRUE(tray.waitForIcon()) << "the set-up did not run when the window closed";

  x->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  TestClient client{server.display()};
  const xcb_window_t notes = client.open("notes", "class=notes,Notes title=Notes");
  ASSERT_TRUE(watcher.waitForActiveWindow(notes));
  EXPECT_TRUE(typeHotkeyUntil([&] { return guideIsMapped(); }))
      << "the hotkey recorded in the first-run window does not bring up the guide";
}

// On each window manager the X11 tests know; the screenshots are Openbox's.
class TutorialRunTest : public FirstRunProgramTest,
                        public ::testing::WithParamInterface<testing::WindowManager> {
 protected:
  void SetUp() override {
    server.startWindowManager(GetParam());
    CoreDataUtils data(home.storeFile());
    ShortcutClient::live(data).updateShortcut(kControlAltL, ShortcutClient::kLayoutWindowType);
  }

  // Presses Return on the first-run window's page and waits for the next page.
  std::optional<xcb_window_t> enterOn(const std::string& nextTitle) {
    keys.tap(XKB_KEY_Return);
    return waitForWindowTitled(nextTitle, 5s);
  }

  std::optional<Pixel> pixelAt(double fx, double fy) const {
    return testing::pixelOf(*x, tutorial, {fx * XServer::kWidth, fy * XServer::kHeight});
  }

  bool waitForPixel(double fx, double fy, const std::function<bool(Pixel)>& wanted) {
    return testing::waitForCondition(*x, [&] {
      const auto pixel = pixelAt(fx, fy);
      return pixel && wanted(*pixel);
    });
  }

  void type(xkb_keysym_t key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      keys.tap(key);
      std::this_thread::sleep_for(60ms);
    }
  }

  void typeWith(xkb_keysym_t modifier, xkb_keysym_t key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      keys.chord({modifier}, key);
      std::this_thread::sleep_for(60ms);
    }
  }

  void screenshot(const std::string& name) const override {
    if (GetParam() == testing::WindowManager::openbox) FirstRunProgramTest::screenshot(name);
  }

  TiloraHome home{TiloraHome::FirstRun::ahead};
  xcb_window_t tutorial = XCB_NONE;
};

TEST_P(TutorialRunTest, TheWholeTutorialByKeysThenTheKeyboardIsFree) {
  auto tilora = startTilora(home);
  const auto welcome = waitForWindowTitled(landingTitle(LandingPage::welcome));
  ASSERT_TRUE(welcome) << "no first-run window on a first start";
  DesktopWatcher watcher{server.display()};
  ASSERT_TRUE(watcher.activate(*welcome));
  screenshot("tutorial-run-0-first-run");
  // Let's Start; the desktop is suitable, so the settings page follows at once.
  ASSERT_TRUE(enterOn(landingTitle(LandingPage::settings)));
  ASSERT_TRUE(enterOn(landingTitle(LandingPage::tutorial)));
  keys.tap(XKB_KEY_Return);  // Start the tutorial
  // icewm runs a tray of its own, which takes the icon; the layout hotkey
  // below tells that the set-up ran there.
  if (GetParam() != testing::WindowManager::icewm) {
    ASSERT_TRUE(tray.waitForIcon()) << "the set-up did not run";
  }
  const auto window = waitForWindowTitled(TutorialView::kTitle);
  ASSERT_TRUE(window) << "no tutorial window";
  tutorial = *window;

  // Welcome: the wallpaper around the mock window, once it is drawn.
  ASSERT_TRUE(waitForPixel(0.1, 0.1, [](Pixel p) { return brightness(p) > 90; }));
  const Pixel wallpaper = *pixelAt(0.1, 0.1);
  screenshot("tutorial-run-1-welcome");
  auto isWallpaper = [wallpaper](Pixel p) {
    return std::abs(brightness(p) - brightness(wallpaper)) < 30;
  };
  // The layout hotkey begins the lesson: the wallpaper dims.
  ASSERT_TRUE(typeHotkeyUntil([&] {
    const auto p = pixelAt(0.1, 0.1);
    return p && brightness(*p) < brightness(wallpaper) * 6 / 10;
  })) << "the layout hotkey did not begin the lesson";
  screenshot("tutorial-run-2-layout");
  type(XKB_KEY_Return);
  type(XKB_KEY_Left);
  type(XKB_KEY_Up);
  type(XKB_KEY_Right, 3);
  type(XKB_KEY_Return, 2);
  typeWith(XKB_KEY_Shift_L, XKB_KEY_Up, 3);
  typeWith(XKB_KEY_Shift_L, XKB_KEY_Right, 3);
  type(XKB_KEY_Escape);
  EXPECT_TRUE(waitForPixel(0.1, 0.1, isWallpaper)) << "still dimmed after Esc";
  screenshot("tutorial-run-3-layout-done");
  type(XKB_KEY_Return);
  // The working-group introduction: the demo desktop, its big red window.
  EXPECT_TRUE(waitForPixel(0.1, 0.1, [](Pixel p) {
    return p.red > 180 && p.green < 110 && p.blue < 110;
  })) << "no demo desktop";
  screenshot("tutorial-run-4-group-intro");
  typeWith(XKB_KEY_Alt_L, XKB_KEY_Tab);
  EXPECT_TRUE(waitForPixel(0.1, 0.1, [](Pixel p) { return brightness(p) > 3 * 225; }))
      << "no switching panel";
  screenshot("tutorial-run-5-group");
  type(XKB_KEY_Right, 2);
  type(XKB_KEY_Return, 2);
  typeWith(XKB_KEY_Alt_L, XKB_KEY_Tab);
  type(XKB_KEY_Down, 2);
  type(XKB_KEY_Right);
  type(XKB_KEY_Return, 3);
  EXPECT_TRUE(waitForPixel(0.1, 0.1, isWallpaper)) << "not on the finished screen";
  screenshot("tutorial-run-6-finished");

  // No lesson runs now: Esc closes the tutorial, and keys reach applications.
  type(XKB_KEY_Escape);
  EXPECT_TRUE(waitUntilGone(tutorial)) << "Esc did not close the finished tutorial";
  KeyReceiver receiver{server.display()};
  keys.tap(XKB_KEY_a);
  keys.tap(XKB_KEY_z);
  EXPECT_EQ(receiver.keysBefore(XKB_KEY_z), std::vector<std::string>{"a"});
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TutorialRunTest,
                         ::testing::ValuesIn(testing::kWindowManagers),
                         [](const auto& info) { return testing::nameOf(info.param); });

}  // namespace
}  // namespace tilora
