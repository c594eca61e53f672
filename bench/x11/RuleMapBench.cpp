#include "RuleMapBench.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "LatencyStats.h"
#include "TiloraProcess.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::seconds kWarmUpTimeout{10};
constexpr std::chrono::milliseconds kTimeout{2000};

// Opens a first window and waits until the rule's program has handled it:
// the frame it reaches is the target of the measurement. When that is not the
// left half, says where the window stood instead, and measures the time to that.
Rect warmUp(const std::string& name, testing::TestClient& client, FrameWatcher& watcher) {
  const auto since = Clock::now();
  const xcb_window_t id = EditorWindow::openNow(client, "warm-up");
  Rect target = BenchDesktop::kLeftHalf;
  if (!watcher.waitForFrame(id, target, since, kWarmUpTimeout)) {
    target = watcher.frameOf(id);
    std::fprintf(stderr, "%s: the window stood at %g,%g %gx%g, not on the left half\n",
                 name.c_str(), target.x, target.y, target.width, target.height);
    const Size decoration = watcher.decorationOf(id).value_or(Size{});
    const Size unmoved{EditorWindow::kStart.width + decoration.width,
                       EditorWindow::kStart.height + decoration.height};
    if (target.size() == unmoved) throw std::runtime_error(name + " did not lay out the window");
  }
  client.close("warm-up");
  return target;
}

void measure(LatencyStats& stats, Rect target, testing::TestClient& client, FrameWatcher& watcher,
             int repetitions) {
  for (int run = 0; run < repetitions; ++run) {
    char name[16];
    std::snprintf(name, sizeof name, "w%d", run);
    const auto since = Clock::now();
    const xcb_window_t id = EditorWindow::openNow(client, name);
    const auto reached = watcher.waitForFrame(id, target, since, kTimeout);
    const auto created = watcher.createdAt(id);
    if (reached && created) {
      stats.add(*reached - *created);
    } else {
      stats.addMissed();
    }
    client.close(name);
  }
}

LatencyStats measureTilora(int repetitions) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  TiloraProcess tilora(desktop, EditorWindow::addLeftHalfRule);
  testing::TestClient client(desktop.display());
  const Rect target = warmUp("tilora", client, watcher);
  LatencyStats stats("map -> rule frame: tilora");
  measure(stats, target, client, watcher, repetitions);
  return stats;
}

// devilspie2's set_window_geometry takes the outer frame under Openbox.
std::string devilspieRule() {
  const Rect half = BenchDesktop::kLeftHalf;
  char rule[256];
  std::snprintf(rule, sizeof rule,
                "if get_class_instance_name() == \"editor\" then\n"
                "  set_window_geometry(%d, %d, %d, %d)\n"
                "end\n",
                int(half.x), int(half.y), int(half.width), int(half.height));
  return rule;
}

LatencyStats measureDevilspie(int repetitions) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  const auto folder = desktop / "devilspie2";
  std::filesystem::create_directories(folder);
  testing::writeFile(folder / "editor.lua", devilspieRule());
  testing::ChildProcess devilspie({.arguments = {"devilspie2", "--folder", folder.string()},
                                   .environment = {{"DISPLAY", desktop.display()}}});
  const Rect target = warmUp("devilspie2", client, watcher);
  LatencyStats stats("map -> rule frame: devilspie2");
  measure(stats, target, client, watcher, repetitions);
  return stats;
}

}  // namespace

void runRuleMapBench(int repetitions) {
  const auto tilora = measureTilora(repetitions);
  const auto devilspie = measureDevilspie(repetitions);
  std::printf("%s\n%s\n%s\n", LatencyStats::heading().c_str(), tilora.row().c_str(),
              devilspie.row().c_str());
  std::printf("tilora / devilspie2 (medians): %.2f\n", tilora.median() / devilspie.median());
}

}  // namespace tilora::bench
