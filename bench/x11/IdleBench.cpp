/*
 * Measures Tilora at rest: with the left-half rule stored, one editor window is opened and laid
 * out, Tilora settles, then its process is sampled before and after sleeping for span. Prints CPU
 * time and its share of span, context switches, threads and resident memory.
 */
#include "IdleBench.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "ProcessSample.h"
#include "TiloraProcess.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::seconds kWarmUpTimeout{10};
// Long enough for start-up work and anything it scheduled shortly after to end.
constexpr std::chrono::seconds kSettleTime{3};

}  // namespace

void runIdleBench(std::chrono::seconds span) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  TiloraProcess tilora(desktop, EditorWindow::addLeftHalfRule);
  testing::TestClient client(desktop.display());
  const auto since = Clock::now();
  const xcb_window_t id = EditorWindow::openNow(client, "idle");
  // since is stamped before the window opens, so a frame sighting from its creation on counts.
  if (!watcher.waitForFrame(id, BenchDesktop::kLeftHalf, since, kWarmUpTimeout)) {
    throw std::runtime_error("tilora never laid out the first window");
  }
  std::this_thread::sleep_for(kSettleTime);

  const auto before = ProcessSample::of(tilora.pid());
  std::this_thread::sleep_for(span);
  const auto after = ProcessSample::of(tilora.pid());

  // Example: with 100 ticks per second a tick is 10 ms; 25 ticks over 60 s give 250 ms, 0.417 %.
  const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
  const double cpu = double(after.cpuTicks - before.cpuTicks) * tick;
  const double spanMs = std::chrono::duration<double, std::milli>(span).count();
  std::printf("idle over %lld s: cpu %.0f ms (%.3f %%), context switches %llu, threads %d\n",
              static_cast<long long>(span.count()), cpu, 100.0 * cpu / spanMs,
              static_cast<unsigned long long>(after.contextSwitches - before.contextSwitches),
              after.threads);
  std::printf("resident memory: %s\n", after.residentText().c_str());
}

}  // namespace tilora::bench
