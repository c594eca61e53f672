// The built tilora program's command line on Xvfb with Openbox, run as a
// second process beside the running program, as a window manager's key
// binding or a script runs it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "x11/e2e/DesktopWatcher.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TestClient.h"
#include "x11/support/TiloraHome.h"
#include "x11/support/TrayHost.h"
#include "x11/support/WindowManager.h"
#include "x11/support/XServer.h"

namespace tilora {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

using testing::ChildProcess;
using testing::DesktopWatcher;
using testing::TestClient;
using testing::TiloraHome;
using testing::TrayHost;
using testing::XServer;

// What a command printed (standard output and error together) and its exit status.
struct Outcome {
  std::string output;
  int status = -1;
};

Outcome run(const TiloraHome& home, const std::string& display,
            const std::vector<std::string>& arguments) {
  ChildProcess command(home.command(display, arguments));
  Outcome outcome;
  while (auto line = command.readLine(std::chrono::seconds(10))) outcome.output += *line + "\n";
  outcome.status = command.wait();
  return outcome;
}

class CommandLineProgramTest : public ::testing::Test {
 protected:
  CommandLineProgramTest() { server.startWindowManager(); }

  std::unique_ptr<ChildProcess> startTilora() {
    auto tilora = std::make_unique<ChildProcess>(home.program(server.display()));
    if (!tray.waitForIcon()) throw std::runtime_error("tilora put no icon in the tray");
    return tilora;
  }

  Outcome tilora(const std::vector<std::string>& arguments) {
    return run(home, server.display(), arguments);
  }

  XServer server;
  TiloraHome home;
  TrayHost tray{server.display()};
  DesktopWatcher watcher{server.display()};
  TestClient client{server.display()};
};

TEST_F(CommandLineProgramTest, StatusAsJsonNamesTheWindowManagerAndTheMonitors) {
  auto running = startTilora();

  const Outcome status = tilora({"status", "--json"});
  ASSERT_EQ(status.status, 0) << status.output;
  const auto json = nlohmann::json::parse(status.output, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << status.output;
  EXPECT_EQ(json.value("windowManager", nlohmann::json()), "Openbox") << status.output;
  ASSERT_TRUE(json["monitors"].is_array());
  EXPECT_EQ(json["monitors"].size(), 1u) << status.output;
}

// On each window manager the X11 tests know, as a key binding of that window
// manager would run it. icewm keeps the tray for itself: the program is
// known to run once it answers.
class LayoutCommandTest : public ::testing::TestWithParam<testing::WindowManager> {
 protected:
  LayoutCommandTest() { server.startWindowManager(GetParam()); }

  Outcome tilora(const std::vector<std::string>& arguments) {
    return run(home, server.display(), arguments);
  }

  // Runs the command until the running program takes it (it answers only
  // once set up), at most a few seconds.
  Outcome untilTaken(const std::vector<std::string>& arguments) {
    Outcome outcome;
    for (int attempt = 0; attempt < 50; ++attempt) {
      outcome = tilora(arguments);
      if (outcome.status == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return outcome;
  }

  XServer server;
  TiloraHome home;
  DesktopWatcher watcher{server.display()};
  TestClient client{server.display()};
};

TEST_P(LayoutCommandTest, LayoutLeftHalfMovesTheActiveWindowToTheLeftHalfOfItsMonitor) {
  ChildProcess running(home.program(server.display()));
  const auto notes =
      client.open("notes", "class=notes,Notes title=Shopping geometry=400x300+700+500");
  ASSERT_TRUE(watcher.activate(notes));

  const Outcome status = untilTaken({"status", "--json"});
  const auto json = nlohmann::json::parse(status.output, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << status.output;
  const auto& visible = json["monitors"][0]["visibleFrame"];
  const Rect leftHalf{visible["x"].get<double>(), visible["y"].get<double>(),
                      visible["width"].get<double>() / 2, visible["height"].get<double>()};

  const Outcome layout = untilTaken({"layout", "left-half"});
  EXPECT_EQ(layout.status, 0) << layout.output;
  EXPECT_TRUE(watcher.waitForFrame(notes, leftHalf))
      << "at " << ::testing::PrintToString(watcher.frameOf(notes)) << ", expected "
      << ::testing::PrintToString(leftHalf);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LayoutCommandTest,
                         ::testing::ValuesIn(testing::kWindowManagers),
                         [](const auto& info) { return testing::nameOf(info.param); });

TEST_F(CommandLineProgramTest, AnUnknownModeIsAUsageErrorWithTheUsage) {
  auto running = startTilora();

  const Outcome layout = tilora({"layout", "nonsense"});
  EXPECT_EQ(layout.status, 2);
  EXPECT_NE(layout.output.find("Unknown layout mode \"nonsense\""), std::string::npos)
      << layout.output;
  EXPECT_NE(layout.output.find("Usage:"), std::string::npos) << layout.output;
}

TEST_F(CommandLineProgramTest, WithoutARunningTiloraACommandSaysSo) {
  const Outcome status = tilora({"status"});
  EXPECT_EQ(status.status, 1);
  EXPECT_EQ(status.output, "Tilora is not running.\n");
}

}  // namespace
}  // namespace tilora
