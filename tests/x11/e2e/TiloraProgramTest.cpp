// The built tilora program on Xvfb with Openbox, checked from outside: windows
// of the test client come back to where the user left them, after being closed
// and after the program was restarted; a second start hands over to the
// running program; SIGTERM ends it as its Quit does; without a display it
// says so and ends; a second start opens the preference window.

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "store/CoreDataUtils.h"
#include "store/WindowClient.h"
#include "x11/e2e/DesktopWatcher.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/KeyTyper.h"
#include "x11/support/ProbeWindow.h"
#include "x11/support/TestClient.h"
#include "x11/support/TiloraHome.h"
#include "x11/support/TrayHost.h"
#include "x11/support/XServer.h"

namespace tilora {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

using testing::ChildProcess;
using testing::DesktopWatcher;
using testing::KeyTyper;
using testing::TestClient;
using testing::TiloraHome;
using testing::TrayHost;
using testing::XServer;

const std::string kNotes = "class=notes,Notes title=Shopping geometry=400x300+100+100";
// An application the program remembers a frame for before it starts, for
// windows the tests open only to see the program place them.
const Rect kScreen{0, 0, XServer::kWidth, XServer::kHeight};

class TiloraProgramTest : public ::testing::Test {
 protected:
  TiloraProgramTest() {
    server.startWindowManager();
    CoreDataUtils data(home.storeFile());
    WindowClient::live(data).matchLayout(testing::kProbeApplication, {}, testing::kProbeTitle, "",
                                         testing::kProbeFractions);
  }

  // Starts the program and waits for its tray icon, which comes with the last
  // steps of start-up, after window observation.
  std::unique_ptr<ChildProcess> startTilora() {
    auto tilora = std::make_unique<ChildProcess>(home.program(server.display()));
    if (!tray.waitForIcon()) throw std::runtime_error("tilora put no icon in the tray");
    return tilora;
  }

  // Returns once the program has handled every window event sent so far: it
  // handles them in order, and moves a probe window opened after them to the
  // probe's remembered frame.
  void waitUntilTiloraCaughtUp() {
    const std::string name = "probe" + std::to_string(++probes_);
    const auto probe = client.open(name, testing::kProbeOptions);
    if (!watcher.waitForFrame(probe, testing::probeFrame(kScreen))) {
      throw std::runtime_error("tilora did not place " + name);
    }
    client.close(name);
  }

  // Opens the notes window, waits until the program has taken it in, moves it
  // as the user would and waits until the program has seen that; the frame it
  // was moved to.
  Rect openNotesAndMoveIt() {
    const auto notes = client.open("notes", kNotes);
    waitUntilTiloraCaughtUp();
    auto moved = watcher.moveAsUser(notes, {700, 450}, {520, 340});
    if (!moved) throw std::runtime_error("Openbox did not move the notes window");
    waitUntilTiloraCaughtUp();
    return *moved;
  }

  XServer server;
  TiloraHome home;
  TrayHost tray{server.display()};
  DesktopWatcher watcher{server.display()};
  TestClient client{server.display()};

 private:
  int probes_ = 0;
};

TEST_F(TiloraProgramTest, ReopenedWindowComesBackToWhereTheUserLeftIt) {
  auto tilora = startTilora();
  const Rect moved = openNotesAndMoveIt();
  client.close("notes");

  const auto reopened = client.open("notes", kNotes);

  EXPECT_TRUE(watcher.waitForFrame(reopened, moved))
      << "at " << ::testing::PrintToString(watcher.frameOf(reopened));
}

TEST_F(TiloraProgramTest, WindowComesBackToItsFrameAfterTiloraRestarts) {
  auto tilora = startTilora();
  const Rect moved = openNotesAndMoveIt();
  client.close("notes");
  tilora.reset();  // SIGTERM

  tilora = startTilora();
  const auto reopened = client.open("notes", kNotes);

  EXPECT_TRUE(watcher.waitForFrame(reopened, moved))
      << "at " << ::testing::PrintToString(watcher.frameOf(reopened));
}

TEST_F(TiloraProgramTest, SecondStartHandsOverAndExitsWhileTheFirstKeepsWorking) {
  auto tilora = startTilora();

  ChildProcess second(home.program(server.display()));
  EXPECT_EQ(second.wait(), 0);

  EXPECT_NO_THROW(waitUntilTiloraCaughtUp()) << "the first tilora stopped placing windows";
}

// With the tray icon hidden, starting the program again is the way to its
// preferences.
TEST_F(TiloraProgramTest, ASecondStartOpensThePreferenceWindowOnTheRunningOne) {
  auto tilora = startTilora();

  ChildProcess second(home.program(server.display()));
  EXPECT_EQ(second.wait(), 0);

  const auto window = watcher.waitForClientTitled("Tilora preferences");
  ASSERT_TRUE(window.has_value()) << "no preference window in the client list";
  const auto frame = watcher.frameOf(*window);
  ASSERT_TRUE(frame.has_value());
  EXPECT_GE(frame->width, 880);
  EXPECT_GE(frame->height, 500);
}

// Ended with SIGTERM while keys are typed (the key tap's thread busy), the
// program ends as its Quit does: exit status 0, its socket removed, the store's
// write-ahead log folded back into the store. Run under AddressSanitizer by
// tests/x11/e2e/asan-exit.sh.
TEST_F(TiloraProgramTest, TerminatedWhileKeysAreTypedItEndsAsAQuitDoes) {
  auto tilora = startTilora();
  waitUntilTiloraCaughtUp();
  ASSERT_TRUE(std::filesystem::is_socket(home.socketFile()));

  std::atomic<int> typed{0};
  std::atomic<bool> typing{true};
  std::thread typist([&] {
    KeyTyper keys(server.display());
    while (typing.load()) {
      keys.tap(XKB_KEY_a);
      keys.chord({XKB_KEY_Shift_L}, XKB_KEY_b);
      keys.chord({XKB_KEY_Alt_L}, XKB_KEY_Tab);
      ++typed;
    }
  });
  while (typed.load() < 20) std::this_thread::yield();
  const int status = tilora->terminate();
  typing.store(false);
  typist.join();

  EXPECT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists(home.socketFile()));
  EXPECT_FALSE(std::filesystem::exists(home.storeFile().string() + "-wal"));
}

TEST(TiloraProgramWithoutDisplayTest, SaysWhatIsMissingInOneLineAndExits) {
  TiloraHome home;
  ChildProcess tilora(home.program(":4095"));

  const auto line = tilora.readLine(std::chrono::seconds(10));
  EXPECT_EQ(tilora.wait(), 1);

  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->rfind("tilora: No X display: cannot connect to \":4095\"", 0), 0u) << *line;
  EXPECT_EQ(tilora.readLine(std::chrono::seconds(1)), std::nullopt) << "a second line";
}

}  // namespace
}  // namespace tilora
