#include "StartupBench.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchDesktop.h"
#include "LatencyStats.h"
#include "ProcessSample.h"
#include "RecordMix.h"
#include "TiloraProcess.h"
#include "x11/support/TrayHost.h"

namespace tilora::bench {

namespace {

using Clock = std::chrono::steady_clock;
using testing::TrayHost;

constexpr std::chrono::milliseconds kBetweenStarts{100};
constexpr std::chrono::milliseconds kLogPoll{20};
// Long enough for the set-up steps after the tray icon to be logged too.
constexpr std::chrono::milliseconds kSetUpTail{500};

void keepStore(CoreDataUtils&) {}

double milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

// The first request to be docked read after `since`: one an earlier start
// made and that was read while it ran is passed over.
std::optional<TrayHost::DockRequest> dockAfter(TrayHost& tray, Clock::time_point since) {
  auto request = tray.waitForDock();
  while (request && request->heard < since) request = tray.waitForDock();
  return request;
}

struct Start {
  Clock::duration untilDocked;
  // The program's own time on a CPU until then, read just after.
  std::chrono::nanoseconds running;
};

// One start, ended when its icon asked to be docked: how long that took.
std::optional<Start> timeOneStart(const BenchDesktop& desktop, TrayHost& tray,
                                  const TiloraProcess::Seed& seed) {
  TiloraProcess tilora(desktop, seed);
  const auto request = dockAfter(tray, tilora.started());
  if (!request) return std::nullopt;
  const auto sample = ProcessSample::of(tilora.pid());
  return Start{request->heard - tilora.started(), std::chrono::nanoseconds(sample.runNanoseconds)};
}

// The wall-clock time of each start, and the program's CPU time in it.
struct StartStats {
  LatencyStats wall;
  LatencyStats cpu;
};

// `repetitions` starts on the store as `seed` leaves it. A first start, not
// counted, writes the store and brings the program's files into the cache.
StartStats timeStarts(const std::string& store, const BenchDesktop& desktop, TrayHost& tray,
                      const TiloraProcess::Seed& seed, int repetitions) {
  if (!timeOneStart(desktop, tray, seed)) throw std::runtime_error("tilora showed no tray icon");
  StartStats stats{LatencyStats("start -> tray icon, " + store),
                   LatencyStats("  its CPU time until then, " + store)};
  for (int run = 0; run < repetitions; ++run) {
    std::this_thread::sleep_for(kBetweenStarts);
    if (const auto start = timeOneStart(desktop, tray, keepStore)) {
      stats.wall.add(start->untilDocked);
      stats.cpu.add(start->running);
    } else {
      stats.wall.addMissed();
      stats.cpu.addMissed();
    }
  }
  return stats;
}

struct LogLine {
  Clock::duration at;
  std::string text;
};

// One start with the debug log on: every line it wrote, stamped when read,
// and the tray icon's request among them.
void printWhereTheTimeGoes(const BenchDesktop& desktop, TrayHost& tray) {
  TiloraProcess tilora(desktop, keepStore, TiloraProcess::Log::debug);
  std::vector<LogLine> lines;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      if (auto line = tilora.readLogLine(kLogPoll)) {
        lines.push_back({Clock::now() - tilora.started(), *line});
      }
    }
  });
  const auto request = dockAfter(tray, tilora.started());
  std::this_thread::sleep_for(kSetUpTail);
  done.store(true);
  reader.join();
  if (request) lines.push_back({request->heard - tilora.started(), "(tray) dock request read"});
  std::stable_sort(lines.begin(), lines.end(),
                   [](const LogLine& a, const LogLine& b) { return a.at < b.at; });
  std::printf("one start with the debug log, 10,000 records (ms after the start):\n");
  for (const LogLine& line : lines) {
    std::printf("  %8.2f  %s\n", milliseconds(line.at), line.text.c_str());
  }
}

}  // namespace

void runStartupBench(int repetitions) {
  BenchDesktop desktop;
  TrayHost tray(desktop.display());
  const auto empty = timeStarts("empty store", desktop, tray, keepStore, repetitions);
  const auto full = timeStarts("10,000 records", desktop, tray, RecordMix::write, repetitions);
  std::printf("%s\n", LatencyStats::heading().c_str());
  for (const StartStats* stats : {&empty, &full}) {
    std::printf("%s\n%s\n", stats->wall.row().c_str(), stats->cpu.row().c_str());
  }
  printWhereTheTimeGoes(desktop, tray);
}

}  // namespace tilora::bench
