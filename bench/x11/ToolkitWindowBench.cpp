/*
 * Measures how long windows of real toolkit programs take to reach the left half under Tilora, for
 * each window manager and each installed toolkit. Every pair gets a fresh bench desktop, and
 * Tilora is seeded with a left-half rule for that toolkit's application id. A warm-up window's
 * settled frame becomes the target. Each repetition then starts the program anew and records when
 * its window was created, when it reached the target and how it was shown. The collected PathStats
 * are printed as three tables: frames reached, frames shown and moves.
 */
#include "ToolkitWindowBench.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "PathStats.h"
#include "TiloraProcess.h"
#include "x11/support/ChildProcess.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::seconds kOpenTimeout{10};
constexpr std::chrono::milliseconds kSettleTimeout{2000};
// A window whose frame did not change for this long has settled.
constexpr std::chrono::milliseconds kSettled{500};
constexpr std::chrono::milliseconds kPollInterval{20};

// One program to launch, with the name that labels its rows.
struct Toolkit {
  std::string name;
  std::vector<std::string> arguments;
  // The application id Tilora gives its windows.
  std::string applicationId;
};

std::vector<Toolkit> toolkits() {
  return {
      {"xterm", {"xterm", "-geometry", "80x24+700+300"}, "XTerm"},
      {"zenity (GTK)",
       {"zenity", "--text-info", "--filename=/etc/hostname", "--width=600", "--height=400"},
       "Zenity"},
      {"gtk3-widget-factory (CSD)", {"gtk3-widget-factory"}, "Gtk3-widget-factory"},
      {"Qt Widgets", {TILORA_MATRIX_QT_WINDOW}, "TiloraMatrixQt"},
  };
}

bool installed(const std::string& program) {
  // A path containing a slash is checked directly. A bare name is looked up in each PATH folder,
  // and an unset PATH finds nothing.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    if (::access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Where the window stands once its frame has not changed for a while.
Rect settledFrameOf(xcb_window_t window, FrameWatcher& watcher) {
  // The frame is polled every 20 ms, and the quiet clock restarts on each change. If the frame
  // last changes at 120 ms, the result comes back at about 620 ms, and never later than the 10 s
  // deadline.
  const auto deadline = Clock::now() + kOpenTimeout;
  Rect frame = watcher.frameOf(window);
  auto since = Clock::now();
  while (Clock::now() - since < kSettled && Clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
    const Rect now = watcher.frameOf(window);
    if (now != frame) since = Clock::now();
    frame = now;
  }
  return frame;
}

std::unique_ptr<testing::ChildProcess> start(const Toolkit& toolkit, const BenchDesktop& desktop) {
  // Qt is held to its X11 (xcb) platform plugin and GTK's accessibility bridge is turned off. Each
  // child shows on the bench desktop's display.
  return std::make_unique<testing::ChildProcess>(
      testing::ChildProcess::Options{.arguments = toolkit.arguments,
                                     .environment = {{"DISPLAY", desktop.display()},
                                                     {"QT_QPA_PLATFORM", "xcb"},
                                                     {"NO_AT_BRIDGE", "1"},
                                                     {"DBUS_SESSION_BUS_ADDRESS", ""}}});
}

// The first window: where it settles is the target (a terminal sized in
// character cells falls short of the half).
std::optional<Rect> warmUp(const Toolkit& toolkit, const BenchDesktop& desktop,
                           FrameWatcher& watcher) {
  const auto since = Clock::now();
  // The program's ChildProcess lives only until this function returns.
  const auto program = start(toolkit, desktop);
  const auto window = watcher.waitForFramedWindow(since, kOpenTimeout);
  if (!window) return std::nullopt;
  return settledFrameOf(*window, watcher);
}

// One window, its program started and ended.
void measureWindow(PathStats& stats, const Toolkit& toolkit, Rect target,
                   const BenchDesktop& desktop, FrameWatcher& watcher) {
  // The clock starts before the program is launched, so the timings include its start-up.
  const auto since = Clock::now();
  const auto program = start(toolkit, desktop);
  const auto window = watcher.waitForFramedWindow(since, kOpenTimeout);
  // When no framed window appears within the timeout, all three values passed to stats.add are
  // empty.
  const auto created = window ? watcher.createdAt(*window) : std::nullopt;
  const auto reached =
      window ? watcher.waitForFrame(*window, target, since, kSettleTimeout) : std::nullopt;
  stats.add(created, reached,
            window ? watcher.waitForShowing(*window, target, kSettleTimeout) : std::nullopt);
}

std::optional<PathStats> measure(const Toolkit& toolkit, testing::WindowManager manager,
                                 int repetitions) {
  BenchDesktop desktop(manager);
  FrameWatcher watcher(desktop.display());
  // Tilora is started before the warm-up, so the target frame is where Tilora's rule leaves the
  // window.
  TiloraProcess tilora(desktop, [&](CoreDataUtils& store) {
    EditorWindow::addLeftHalfRuleFor(store, toolkit.applicationId);
  });
  const auto target = warmUp(toolkit, desktop, watcher);
  if (!target) {
    std::printf("%s: no window came, skipped\n", toolkit.name.c_str());
    return std::nullopt;
  }
  // The row label combines the toolkit with the window manager's name.
  PathStats stats(toolkit.name + ", " + testing::nameOf(manager));
  for (int run = 0; run < repetitions; ++run) {
    measureWindow(stats, toolkit, *target, desktop, watcher);
  }
  return stats;
}

}  // namespace

void runToolkitWindowBench(int repetitions, const std::vector<testing::WindowManager>& managers) {
  std::vector<PathStats> runs;
  for (const auto manager : managers) {
    for (const auto& toolkit : toolkits()) {
      // Only the first argument, the program itself, is checked. Skipped or windowless toolkits
      // add no rows.
      if (!installed(toolkit.arguments.front())) {
        std::printf("%s: %s is not installed, skipped\n", toolkit.name.c_str(),
                    toolkit.arguments.front().c_str());
      } else if (auto run = measure(toolkit, manager, repetitions)) {
        runs.push_back(std::move(*run));
      }
    }
  }
  std::printf("%s\n", LatencyStats::heading().c_str());
  // Rows follow the manager-then-toolkit order of the loops, and each table lists every run.
  for (const auto& run : runs) std::printf("%s\n", run.placed.row().c_str());
  for (const auto& run : runs) std::printf("%s\n", run.shown.row().c_str());
  std::printf("%s\n", MoveStats::heading().c_str());
  for (const auto& run : runs) std::printf("%s\n", run.moves.row().c_str());
}

}  // namespace tilora::bench
