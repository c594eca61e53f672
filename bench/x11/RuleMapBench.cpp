#include "RuleMapBench.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchDesktop.h"
#include "EditorWindow.h"
#include "FrameWatcher.h"
#include "PathStats.h"
#include "TiloraProcess.h"
#include "store/WindowClient.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::seconds kWarmUpTimeout{10};
constexpr std::chrono::milliseconds kTimeout{2000};
// For the frame to be shown at the target once the client stands there.
constexpr std::chrono::milliseconds kSettleTimeout{500};
// Every window has this title: the remembered frame is the application's
// with this title.
constexpr const char* kTitle = "notes";
// The left half, in fractions of the screen's visible frame.
constexpr Rect kLeftHalfFractions{0, 0, 0.5, 1};
// How long a prepared window stands made and unmapped: toolkits take 10 to 45
// ms between making their window and showing it.
constexpr std::chrono::milliseconds kPreparing{10};

// How each window starts: made and mapped at once, or made, prepared for a
// while and then mapped (the clock starts at the map request).
enum class Start { mapped, prepared };

// Opens a first window and waits until the rule's program has handled it:
// the frame it reaches is the target of the measurement. When that is not the
// left half, says where the window stood instead, and measures the time to that.
Rect warmUp(const std::string& name, testing::TestClient& client, FrameWatcher& watcher) {
  const auto since = Clock::now();
  const xcb_window_t id = EditorWindow::openNow(client, "warm-up", kTitle);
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

// One window: when it reached the target and how it was shown.
void measureWindow(PathStats& stats, const std::string& name, Rect target,
                   testing::TestClient& client, FrameWatcher& watcher) {
  const auto since = Clock::now();
  const xcb_window_t id = EditorWindow::openNow(client, name, kTitle);
  const auto reached = watcher.waitForFrame(id, target, since, kTimeout);
  const auto created = watcher.createdAt(id);
  stats.add(created, reached, watcher.waitForShowing(id, target, kSettleTimeout));
  client.close(name);
}

// The same for a window prepared before it is mapped, from its map request.
void measurePreparedWindow(PathStats& stats, const std::string& name, Rect target,
                           testing::TestClient& client, FrameWatcher& watcher) {
  const xcb_window_t id = EditorWindow::prepare(client, name, kTitle);
  std::this_thread::sleep_for(kPreparing);
  const auto since = Clock::now();
  client.show(name);
  const auto reached = watcher.waitForFrame(id, target, since, kTimeout);
  stats.add(since, reached, watcher.waitForShowing(id, target, kSettleTimeout));
  client.close(name);
}

PathStats measure(const std::string& path, Start start, testing::TestClient& client,
                  FrameWatcher& watcher, int repetitions) {
  const Rect target = warmUp(path, client, watcher);
  const bool prepared = start == Start::prepared;
  PathStats stats(path, prepared ? "map request" : "created");
  for (int run = 0; run < repetitions; ++run) {
    const std::string name = "w" + std::to_string(run);
    if (prepared) {
      measurePreparedWindow(stats, name, target, client, watcher);
    } else {
      measureWindow(stats, name, target, client, watcher);
    }
  }
  return stats;
}

// What Openbox's frame adds to an editor window's size.
Size openboxDecoration() {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  return EditorWindow::open(client, watcher, "probe").decoration;
}

// Openbox's <position> places the frame, its <size> is the client's.
std::string openboxRule(Size decoration) {
  const Rect half = BenchDesktop::kLeftHalf;
  char rule[512];
  std::snprintf(rule, sizeof rule,
                "<application class=\"Editor\" type=\"normal\">"
                "<position force=\"yes\"><x>%d</x><y>%d</y></position>"
                "<size><width>%d</width><height>%d</height></size>"
                "</application>",
                int(half.x), int(half.y), int(half.width - decoration.width),
                int(half.height - decoration.height));
  return rule;
}

PathStats measureOpenbox(Start start, int repetitions) {
  BenchDesktop desktop("", openboxRule(openboxDecoration()));
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  return measure("openbox rule", start, client, watcher, repetitions);
}

PathStats measureTilora(const std::string& path, const TiloraProcess::Seed& seed, Start start,
                        int repetitions) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  TiloraProcess tilora(desktop, seed);
  testing::TestClient client(desktop.display());
  return measure(path, start, client, watcher, repetitions);
}

void rememberLeftHalf(CoreDataUtils& store) {
  WindowClient::live(store).matchLayout(EditorWindow::kApplicationId, {}, kTitle, "",
                                        kLeftHalfFractions);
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

PathStats measureDevilspie(Start start, int repetitions) {
  BenchDesktop desktop;
  FrameWatcher watcher(desktop.display());
  testing::TestClient client(desktop.display());
  const auto folder = desktop / "devilspie2";
  std::filesystem::create_directories(folder);
  testing::writeFile(folder / "editor.lua", devilspieRule());
  testing::ChildProcess devilspie({.arguments = {"devilspie2", "--folder", folder.string()},
                                   .environment = {{"DISPLAY", desktop.display()}}});
  return measure("devilspie2", start, client, watcher, repetitions);
}

void printRatio(const char* what, const LatencyStats& over, const LatencyStats& under) {
  std::printf("%s (medians): %.2f\n", what, over.median() / under.median());
}

}  // namespace

// Each path for windows mapped at once and for windows prepared first.
void runRuleMapBench(int repetitions) {
  for (const Start start : {Start::mapped, Start::prepared}) {
    const PathStats paths[] = {
        measureOpenbox(start, repetitions), measureDevilspie(start, repetitions),
        measureTilora("tilora rule", EditorWindow::addLeftHalfRule, start, repetitions),
        measureTilora("tilora remembered", rememberLeftHalf, start, repetitions)};
    std::printf("%s\n", LatencyStats::heading().c_str());
    for (const auto& path : paths) std::printf("%s\n", path.placed.row().c_str());
    for (const auto& path : paths) std::printf("%s\n", path.shown.row().c_str());
    std::printf("%s\n", MoveStats::heading().c_str());
    for (const auto& path : paths) std::printf("%s\n", path.moves.row().c_str());
    const auto& [openbox, devilspie, rule, remembered] = paths;
    printRatio("tilora rule / openbox rule", rule.placed, openbox.placed);
    printRatio("tilora rule / devilspie2", rule.placed, devilspie.placed);
    printRatio("tilora remembered / openbox rule", remembered.placed, openbox.placed);
    printRatio("tilora remembered / devilspie2", remembered.placed, devilspie.placed);
    std::printf("\n");
  }
}

}  // namespace tilora::bench
