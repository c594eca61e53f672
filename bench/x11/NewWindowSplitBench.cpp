/*
 * Opens one window per repetition on a desktop where Tilora runs with a left-half rule and its
 * debug log. For each window it reads Tilora's step trace lines up to the frame request line, and
 * takes from the frame watcher the window's creation time and the moment its frame reached the
 * left half. `Split` turns each complete window into gaps between consecutive steps, grouped by
 * name, and prints their medians. The log is drained after the warm-up window and after each
 * window, so one window's lines do not spill into the next.
 */
#include "NewWindowSplitBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "TiloraProcess.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::seconds kWarmUpTimeout{10};
constexpr std::chrono::milliseconds kTimeout{2000};
// How long one log read waits for a line; a longer silence ends `readSteps` and every drain.
constexpr std::chrono::milliseconds kLogPoll{200};
constexpr int kDesktopEntries = 200;
constexpr std::string_view kStepMark = "new window: ";
constexpr std::string_view kLastStep = "frame requests sent";

struct Step {
  std::string name;
  double at;  // milliseconds on the monotonic clock
};

double milliseconds(Clock::time_point time) {
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// "tilora: @12.345 new window: step; details" is the step "step" at 12.345 ms.
std::optional<Step> stepOf(const std::string& line) {
  const auto at = line.find('@');
  const auto mark = line.find(kStepMark);
  if (at == std::string::npos || mark == std::string::npos) return std::nullopt;
  const auto name = line.substr(mark + kStepMark.size());
  // For "tilora: @12.345 new window: map; x" the name is "map" and the time 12.345. `std::stod`
  // stops at the first character that is not part of a number, and it throws when none follows the
  // '@'.
  return Step{name.substr(0, name.find(';')), std::stod(line.substr(at + 1))};
}

// The steps of one window, up to the frame request sent.
std::vector<Step> readSteps(TiloraProcess& tilora) {
  std::vector<Step> steps;
  while (auto line = tilora.readLogLine(kLogPoll)) {
    auto step = stepOf(*line);
    if (!step) continue;
    steps.push_back(*step);
    // Reading stops at the frame request line; any later lines are left for the drain.
    if (step->name == kLastStep) break;
  }
  return steps;
}

// Each step's time since the one before, by name; a name seen twice in one
// window keeps its first time.
class Split {
 public:
  void add(double created, const std::vector<Step>& steps, double reached) {
    // The first step is measured from the bench's CreateNotify stamp, so both clocks must be the
    // same monotonic clock.
    double before = created;
    for (const auto& step : steps) {
      // Each occurrence adds one gap to its name's row, repeated names included.
      note(step.name, step.at - before);
      before = step.at;
    }
    // The gap from the last logged step to the frame the watcher saw.
    note("(bench) rule frame seen", reached - before);
    note("total", reached - created);
  }

  void print() const {
    std::printf("| step (time since the one before) | median |\n|---|---|\n");
    for (const auto& [name, times] : rows_) {
      std::vector<double> sorted = times;
      std::sort(sorted.begin(), sorted.end());
      // Index (size - 1) / 2 takes the lower middle for an even count: with 4 samples, index 1. A
      // row never exists without a sample, so `sorted` is never empty.
      std::printf("| %s | %.3f ms |\n", name.c_str(), sorted[(sorted.size() - 1) / 2]);
    }
  }

 private:
  void note(const std::string& name, double time) {
    auto row =
        std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.first == name; });
    // Rows keep the order in which names were first seen, so the table follows the first window's
    // steps.
    if (row == rows_.end()) row = rows_.insert(rows_.end(), {name, {}});
    row->second.push_back(time);
  }

  std::vector<std::pair<std::string, std::vector<double>>> rows_;
};

}  // namespace

void runNewWindowSplitBench(int repetitions) {
  BenchDesktop desktop;
  // Entry i names the window class Bench<i>.
  desktop.installApplications(kDesktopEntries,
                              [](int i) { return "StartupWMClass=Bench" + std::to_string(i); });
  FrameWatcher watcher(desktop.display());
  TiloraProcess tilora(desktop, EditorWindow::addLeftHalfRule, TiloraProcess::Log::debug);
  testing::TestClient client(desktop.display());
  const auto warmUp = EditorWindow::openNow(client, "warm-up");
  // The warm-up's timing is not recorded.
  watcher.waitForFrame(warmUp, BenchDesktop::kLeftHalf, Clock::now(), kWarmUpTimeout);
  client.close("warm-up");
  // Empty body: reads until one poll passes without a line, discarding the warm-up's log.
  while (tilora.readLogLine(kLogPoll)) {
  }
  Split split;
  int missed = 0;
  for (int run = 0; run < repetitions; ++run) {
    const std::string name = "w" + std::to_string(run);
    // `since` only bounds the frame wait; the split itself starts from the creation stamp.
    const auto since = Clock::now();
    const xcb_window_t id = EditorWindow::openNow(client, name);
    const auto steps = readSteps(tilora);
    const auto reached = watcher.waitForFrame(id, BenchDesktop::kLeftHalf, since, kTimeout);
    const auto created = watcher.createdAt(id);
    // A window counts only when every figure exists and its trace reached the frame request; every
    // other window adds to `missed`.
    if (reached && created && !steps.empty() && steps.back().name == kLastStep) {
      split.add(milliseconds(*created), steps, milliseconds(*reached));
    } else {
      ++missed;
    }
    client.close(name);
    while (tilora.readLogLine(kLogPoll)) {
    }
  }
  std::printf(
      "new window -> rule frame, Tilora with the debug log, %d desktop entries "
      "(%d of %d windows):\n",
      kDesktopEntries, repetitions - missed, repetitions);
  split.print();
}

}  // namespace tilora::bench
