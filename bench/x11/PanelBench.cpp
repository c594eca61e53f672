/*
 * For each of three switchers, sets up a fresh desktop with three overlapping test windows and
 * starts that switcher's program. It then injects Alt and Tab and times the gap from the Tab
 * request to the first override-redirect window that `MapWatcher` sees mapped on the root. Every
 * turn releases both keys and waits for that window to go before the next one begins. Turns are
 * retried without being recorded until one works; after that, each repetition adds a latency or a
 * miss, and Tilora's resident memory is sampled at the end.
 */
#include "PanelBench.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "BenchDesktop.h"
#include "KeyInjector.h"
#include "LatencyStats.h"
#include "MapWatcher.h"
#include "ProcessSample.h"
#include "TiloraProcess.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

using Clock = MapWatcher::Clock;

constexpr std::chrono::milliseconds kTimeout{2000};
// For a program to answer Alt+Tab at all after it has been started.
constexpr std::chrono::seconds kReadyTimeout{15};
// Between turns, for the switched-to window to settle.
constexpr std::chrono::milliseconds kBetweenTurns{60};
// Three windows give the switchers something to cycle through.
constexpr int kWindows = 3;

// Passed to `BenchDesktop` only for the Openbox path; the other paths pass an empty string.
constexpr const char* kOpenboxKeybind =
    "<keybind key=\"A-Tab\"><action name=\"NextWindow\"><dialog>yes</dialog>"
    "<finalactions><action name=\"Focus\"/><action name=\"Raise\"/></finalactions>"
    "</action></keybind>";

// What keeps a path's program running, and its process id when it is ours to sample.
struct Program {
  // A `shared_ptr<void>` keeps the deleter of the type it was made from, so the process object is
  // destroyed correctly when the `Program` goes out of scope at the end of `measure`.
  std::shared_ptr<void> running;
  // -1 means the process is not sampled.
  pid_t pid = -1;
};

using ProgramStart = std::function<Program(BenchDesktop&)>;

struct PathResult {
  LatencyStats latency;
  // Resident memory after the last turn; 0 when not sampled.
  std::string resident;
};

// Alt held, Tab pressed: the time until a switcher window is mapped. Tab and
// Alt are released after it, and the turn ends when the window is gone.
std::optional<Clock::duration> turn(KeyInjector& keys, MapWatcher& maps) {
  const auto alt = keys.keycodeOf(XKB_KEY_Alt_L);
  const auto tab = keys.keycodeOf(XKB_KEY_Tab);
  keys.press(alt);
  // The sync makes sure Alt has reached the server, and the 20 ms pause keeps the modifier apart
  // from the Tab press.
  keys.sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Stamped before the Tab press, so the latency includes the XTest request.
  const auto since = Clock::now();
  keys.press(tab);
  const auto mapped = maps.waitForMap(since, kTimeout);
  keys.release(tab);
  keys.release(alt);
  keys.sync();
  // The result is ignored: a switcher window still up after the timeout does not stop the turn.
  maps.waitUntilNoneMapped(kTimeout);
  std::this_thread::sleep_for(kBetweenTurns);
  // The keys are released even when nothing was mapped, so the next turn starts with Alt up.
  if (!mapped) return std::nullopt;
  return *mapped - since;
}

bool firstTurnWorks(KeyInjector& keys, MapWatcher& maps) {
  const auto deadline = Clock::now() + kReadyTimeout;
  // Each failed turn can take about 4 s of timeouts plus the pause, so only a few tries fit in the
  // 15 s.
  while (Clock::now() < deadline) {
    if (turn(keys, maps)) return true;
  }
  return false;
}

PathResult measure(const std::string& name, const std::string& keybinds, const ProgramStart& start,
                   int repetitions) {
  BenchDesktop desktop(keybinds);
  MapWatcher maps(desktop.display());
  testing::TestClient client(desktop.display());
  for (int i = 0; i < kWindows; ++i) {
    const std::string title = "notes" + std::to_string(i);
    client.open(title, "class=editor,Editor pid=self title=" + title + " geometry=600x400+" +
                           std::to_string(300 + 100 * i) + "+" + std::to_string(200 + 80 * i));
  }
  KeyInjector keys(desktop.display());
  const Program program = start(desktop);
  PathResult result{LatencyStats(name)};
  // A path that never works returns with no samples and no memory figure.
  if (!firstTurnWorks(keys, maps)) {
    std::fprintf(stderr, "%s never mapped a switcher window\n", name.c_str());
    return result;
  }
  for (int run = 0; run < repetitions; ++run) {
    if (const auto latency = turn(keys, maps)) {
      result.latency.add(*latency);
    } else {
      result.latency.addMissed();
    }
  }
  // Only the Tilora path sets a pid.
  if (program.pid > 0) result.resident = ProcessSample::of(program.pid).residentText();
  return result;
}

Program startTilora(BenchDesktop& desktop) {
  // The empty callback stores no data before the start.
  auto tilora = std::make_shared<TiloraProcess>(desktop, [](CoreDataUtils&) {});
  return {tilora, tilora->pid()};
}

Program startAlttab(BenchDesktop& desktop) {
  // Runs with DISPLAY set to the bench desktop; pid -1 leaves its memory unsampled.
  return {std::make_shared<testing::ChildProcess>(testing::ChildProcess::Options{
              .arguments = {"alttab", "-w", "1"}, .environment = {{"DISPLAY", desktop.display()}}}),
          -1};
}

}  // namespace

void runPanelBench(int repetitions) {
  // The Openbox path starts no program, because Openbox itself shows the dialog through
  // `kOpenboxKeybind`.
  auto nothing = [](BenchDesktop&) { return Program{}; };
  const auto tilora = measure("Alt+Tab -> panel mapped, tilora", "", startTilora, repetitions);
  const auto openbox = measure("Alt+Tab -> dialog mapped, openbox NextWindow", kOpenboxKeybind,
                               nothing, repetitions);
  const auto alttab = measure("Alt+Tab -> window mapped, alttab", "", startAlttab, repetitions);
  std::printf("%s\n", LatencyStats::heading().c_str());
  for (const auto* path : {&tilora, &openbox, &alttab}) {
    std::printf("%s\n", path->latency.row().c_str());
  }
  // The ratios are printed only when both denominators are positive; Tilora's own median is not
  // checked, so a zero there prints 0.00.
  if (openbox.latency.median() > 0 && alttab.latency.median() > 0) {
    std::printf("medians: tilora / openbox %.2f, tilora / alttab %.2f\n",
                tilora.latency.median() / openbox.latency.median(),
                tilora.latency.median() / alttab.latency.median());
  }
  // Prints nothing after the colon when Tilora's first turn never worked.
  std::printf("tilora resident memory after the panel was shown: %s\n", tilora.resident.c_str());
}

}  // namespace tilora::bench
