// Cost of opening the switching panel and of ordering the groups, on the
// simulated desktop with a real store file.
//
// The desk: 50 applications with 10 windows each, 500 open windows filed into
// the 10 numbered groups (50 each, every group mixing applications), all of
// them activated once, in a shuffled order. Opening includes the step to the
// window after the front-most one on the next turn of the main queue.
//
// The store file lives in $TILORA_BENCH_DIR (a folder in the system's temporary
// folder when unset) and is removed afterwards.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "layout/Desktop.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimMouseMonitor.h"
#include "platform/sim/SimObservationState.h"
#include "store/CoreDataUtils.h"
#include "store/Settings.h"
#include "support/BenchStoreFile.h"
#include "support/BlankDoubles.h"
#include "workinggroup/SortGroups.h"
#include "workinggroup/WorkingGroupManager.h"

namespace tilora {
namespace {

constexpr int kApplications = 50;
constexpr int kNumberedGroups = 10;
const std::string kOwnBundle = "org.tilora.Tilora";

// A desk with `windowCount` windows spread evenly over the applications and
// filed into the numbered groups in turn.
class Desk {
 public:
  explicit Desk(int windowCount) {
    sim_.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
    settings_.setUserGroupMaxCount(kNumberedGroups);
    manager_ = std::make_unique<WorkingGroupManager>(links());
    manager_->startWorkingGroup();
    scheduler_.runUntilIdle();
    openWindows(windowCount);
    shuffleRecentUse();
  }

  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  WorkingGroupManager& manager() { return *manager_; }
  TestScheduler& scheduler() { return scheduler_; }
  // What the groups are ordered by, as the store gathers it.
  GroupSortContext sortContext() const {
    return {desktop_.observation->knownWindows(), recent_, kOwnBundle};
  }

 private:
  void openWindows(int windowCount) {
    std::vector<SimDesktop::ApplicationPtr> applications;
    for (int app = 0; app < kApplications; ++app) {
      applications.push_back(sim_.launchApplication("org.example.App" + std::to_string(app)));
    }
    for (int i = 0; i < windowCount; ++i) {
      auto window = sim_.openWindow(applications[i % kApplications],
                                    "Document " + std::to_string(i), {200, 200, 800, 600});
      manager_->addToGroup(window, i % kNumberedGroups);
    }
    scheduler_.runUntilIdle();
    frontmost_ = sim_.knownWindows().front();
  }

  void shuffleRecentUse() {
    for (const auto& window : sim_.knownWindows()) recent_.push_back(window->identity());
    std::shuffle(recent_.begin(), recent_.end(), std::mt19937(42));
    // The front-most window was activated last.
    std::erase(recent_, frontmost_->identity());
    recent_.insert(recent_.begin(), frontmost_->identity());
  }

  WorkingGroupManager::Links links() {
    return {.mainQueue = scheduler_,
            .workingGroupClient = WorkingGroupClient::live(file_.data(), exactTextEquality),
            .desktop = desktop_,
            .settings = settings_,
            .mouse = mouse_,
            .catalogue = catalogue_,
            .recentWindowIds = [this] { return recent_; },
            .ownBundleId = kOwnBundle,
            .frontmostWindow = [this] { return WindowRef(frontmost_); },
            .makePanel = testing::BlankPanelView::make};
  }

  testing::BenchStoreFile file_{"workinggroup"};
  TestScheduler scheduler_;
  SimDesktop sim_{scheduler_};
  AppCatalogue catalogue_{sim_.workspace(), sim_.workspace()};
  Desktop desktop_{sim_.screenServices(), sim_.frames(), scheduler_,
                   std::make_shared<SimObservationState>(sim_)};
  MemoryUserDefaults defaults_;
  Settings settings_{defaults_};
  SimMouseMonitor mouse_;
  std::vector<Uuid> recent_;
  SimDesktop::WindowPtr frontmost_;
  std::unique_ptr<WorkingGroupManager> manager_;
};

// The panel opens as the key tap opens it: every group, the front-most
// application's windows, or one group by its digit.
void open(benchmark::State& state, bool singleGroup, std::optional<int> group) {
  Desk desk(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    desk.manager().send(WorkingGroupActions::ShowWorkingGroupWindows{singleGroup, group});
    desk.scheduler().runUntilIdle();
  }
}

void ShowAllGroups(benchmark::State& state) {
  open(state, false, std::nullopt);
}

void ShowSameApplication(benchmark::State& state) {
  open(state, true, std::nullopt);
}

void ShowOneGroup(benchmark::State& state) {
  open(state, true, 3);
}

// The recently used windows changed while the panel is shown: every group is
// ordered again.
void ResortWhileShown(benchmark::State& state) {
  Desk desk(static_cast<int>(state.range(0)));
  desk.manager().showPanel(false, std::nullopt);
  desk.scheduler().runUntilIdle();
  for (auto _ : state) desk.manager().resortWorkingGroupWindows();
}

// The ordering alone, for the all-groups view, with its inputs gathered once.
void SortGroups(benchmark::State& state) {
  Desk desk(static_cast<int>(state.range(0)));
  const WorkingGroups groups = desk.manager().state().groups;
  const GroupSortContext context = desk.sortContext();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sortGroups(groups, std::nullopt, std::nullopt, context));
  }
}

BENCHMARK(ShowAllGroups)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowSameApplication)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowOneGroup)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResortWhileShown)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortGroups)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilora

BENCHMARK_MAIN();
