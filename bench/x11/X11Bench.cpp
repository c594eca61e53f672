// Measures the real program on Xvfb with Openbox, against the tools a user
// would otherwise reach for:
//   tilora_bench_x11
//   [layout-key|command|rule-map|toolkit-map|guide|panel|preferences|idle|startup|all|
//    new-window-split] [repetitions] [window managers for toolkit-map...]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandBench.h"
#include "GuideBench.h"
#include "IdleBench.h"
#include "LayoutKeyBench.h"
#include "NewWindowSplitBench.h"
#include "PanelBench.h"
#include "PreferencesBench.h"
#include "RuleMapBench.h"
#include "StartupBench.h"
#include "ToolkitWindowBench.h"
#include "x11/support/WindowManager.h"

namespace {

constexpr int kDefaultRepetitions = 50;
// Each start of the program takes a good part of a second.
constexpr int kDefaultStarts = 20;
// New windows are quick: a hundred make the tails of the rule-map figures.
constexpr int kDefaultNewWindows = 100;
// The idle run always spans this fixed time; the repetition count does not change it.
constexpr std::chrono::seconds kIdleSpan{10};

// The window managers named from `first` on; Openbox when none is.
std::vector<tilora::testing::WindowManager> windowManagers(int argc, char** argv, int first) {
  std::vector<tilora::testing::WindowManager> managers;
  for (int i = first; i < argc; ++i) {
    const auto known = std::find_if(
        tilora::testing::kWindowManagers.begin(), tilora::testing::kWindowManagers.end(),
        [&](auto manager) { return tilora::testing::nameOf(manager) == argv[i]; });
    if (known == tilora::testing::kWindowManagers.end()) {
      throw std::invalid_argument(std::string("unknown window manager ") + argv[i]);
    }
    managers.push_back(*known);
  }
  // Openbox is the default only when no names are given at all.
  if (managers.empty()) managers.push_back(tilora::testing::WindowManager::openbox);
  return managers;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "all";
  const int repetitions = argc > 2 ? std::stoi(argv[2]) : kDefaultRepetitions;
  // One count on the command line replaces all three defaults: "startup 5" starts the program 5
  // times instead of 20, and "rule-map 5" opens 5 windows instead of 100.
  const int starts = argc > 2 ? repetitions : kDefaultStarts;
  const int newWindows = argc > 2 ? repetitions : kDefaultNewWindows;
  const bool all = which == "all";
  // The name is checked before any benchmark runs, so a typo prints the usage and exits with 2
  // without starting anything.
  if (!all && which != "layout-key" && which != "command" && which != "rule-map" &&
      which != "toolkit-map" && which != "guide" && which != "panel" && which != "preferences" &&
      which != "idle" && which != "startup" && which != "new-window-split") {
    std::fprintf(
        stderr,
        "usage: %s "
        "[layout-key|command|rule-map|toolkit-map|guide|panel|preferences|idle|startup|all|"
        "new-window-split] [repetitions] [window managers for toolkit-map...]\n",
        argv[0]);
    return 2;
  }
  try {
    if (all || which == "layout-key") tilora::bench::runLayoutKeyBench(repetitions);
    if (all || which == "command") tilora::bench::runCommandBench(repetitions);
    if (all || which == "rule-map") tilora::bench::runRuleMapBench(newWindows);
    if (all || which == "toolkit-map") {
      // Manager names are parsed only when this benchmark runs, so extra arguments after any other
      // single benchmark are ignored.
      tilora::bench::runToolkitWindowBench(starts, windowManagers(argc, argv, 3));
    }
    // "all" leaves this one out; it runs only when named.
    if (which == "new-window-split") tilora::bench::runNewWindowSplitBench(repetitions);
    if (all || which == "panel") tilora::bench::runPanelBench(repetitions);
    if (all || which == "idle") tilora::bench::runIdleBench(kIdleSpan);
    if (all || which == "guide") tilora::bench::runGuideBench(repetitions);
    if (all || which == "preferences") tilora::bench::runPreferencesBench(repetitions);
    if (all || which == "startup") tilora::bench::runStartupBench(starts);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tilora_bench_x11: %s\n", error.what());
    return 1;
  }
  return 0;
}
