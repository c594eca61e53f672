#include "CommandBench.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "LatencyStats.h"
#include "TiloraProcess.h"
#include "platform/x11/X11Connection.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TestClient.h"
#include "x11/support/TiloraHome.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::milliseconds kTimeout{3000};
// For the running Tilora to answer commands at all after it has been started.
constexpr std::chrono::seconds kReadyTimeout{15};
constexpr std::chrono::milliseconds kBetweenTries{200};

// One measured command: its arguments and environment.
struct Command {
  std::string name;
  testing::ChildProcess::Options options;
};

// `tilora layout left-half`, reaching the running program through the
// desktop's XDG folders, where TiloraProcess started it.
Command tiloraCommand(const BenchDesktop& desktop) {
  const testing::TiloraHome home(desktop.folder(), testing::TiloraHome::FirstRun::done);
  testing::ChildProcess::Options options{.arguments = {TILORA_PROGRAM, "layout", "left-half"},
                                         .environment = {{"DISPLAY", desktop.display()}}};
  for (auto& variable : home.environment()) options.environment.push_back(std::move(variable));
  return {"tilora layout left-half", std::move(options)};
}

// wmctrl sets the client's frame, so the frame's decoration is taken off the left half.
Command wmctrlCommand(const BenchDesktop& desktop, Size decoration) {
  const Rect half = BenchDesktop::kLeftHalf;
  const std::string frame = "0," + std::to_string(int(half.x)) + "," + std::to_string(int(half.y)) +
                            "," + std::to_string(int(half.width - decoration.width)) + "," +
                            std::to_string(int(half.height - decoration.height));
  return {"wmctrl -r :ACTIVE: -e " + frame,
          {.arguments = {"wmctrl", "-r", ":ACTIVE:", "-e", frame},
           .environment = {{"DISPLAY", desktop.display()}}}};
}

// One turn: from the moment the process is started to the window standing at
// the left half, if it gets there and the command exits with status 0.
std::optional<Clock::duration> turn(const Command& command, X11Connection& x, FrameWatcher& watcher,
                                    const EditorWindow& window) {
  window.putBack(x, watcher);
  const auto since = Clock::now();
  testing::ChildProcess process(command.options);
  const auto reached = watcher.waitForFrame(window.id, BenchDesktop::kLeftHalf, since, kTimeout);
  // A command that did not get there by the timeout is ended.
  const int status = reached ? process.wait() : process.terminate();
  if (!reached || status != 0) return std::nullopt;
  return *reached - since;
}

// Tilora takes commands only once it has set up; the command is tried again
// until it works or the ready timeout has passed.
bool firstTurnWorks(const Command& command, X11Connection& x, FrameWatcher& watcher,
                    const EditorWindow& window) {
  const auto deadline = Clock::now() + kReadyTimeout;
  while (Clock::now() < deadline) {
    if (turn(command, x, watcher, window)) return true;
    std::this_thread::sleep_for(kBetweenTries);
  }
  return false;
}

void record(LatencyStats& stats, const std::optional<Clock::duration>& latency) {
  latency ? stats.add(*latency) : stats.addMissed();
}

}  // namespace

void runCommandBench(int repetitions) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  const auto window = EditorWindow::open(client, watcher, "notes");
  auto tilora = std::make_unique<TiloraProcess>(desktop, [](CoreDataUtils&) {});
  auto x = X11Connection::open(desktop.display());
  const Command tiloraLayout = tiloraCommand(desktop);
  const Command wmctrl = wmctrlCommand(desktop, window.decoration);
  LatencyStats tiloraStats(tiloraLayout.name);
  LatencyStats wmctrlStats(wmctrl.name);

  const bool tiloraWorks = firstTurnWorks(tiloraLayout, *x, watcher, window);
  if (!tiloraWorks) {
    std::fprintf(stderr, "%s never put the window on the left half: wmctrl alone is measured\n",
                 tiloraLayout.name.c_str());
    tilora.reset();
  }
  // Unmeasured: brings wmctrl into the file cache as Tilora's first turn did.
  turn(wmctrl, *x, watcher, window);
  for (int run = 0; run < repetitions; ++run) {
    if (tiloraWorks) record(tiloraStats, turn(tiloraLayout, *x, watcher, window));
    record(wmctrlStats, turn(wmctrl, *x, watcher, window));
  }
  std::printf("%s\n", LatencyStats::heading().c_str());
  if (tiloraWorks) std::printf("%s\n", tiloraStats.row().c_str());
  std::printf("%s\n", wmctrlStats.row().c_str());
  if (tiloraStats.median() > 0 && wmctrlStats.median() > 0) {
    std::printf("medians: tilora / wmctrl %.2f\n", tiloraStats.median() / wmctrlStats.median());
  }
}

}  // namespace tilora::bench
