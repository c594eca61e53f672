// Cost of the layout store's new-window decision and of "Layout all", on the
// simulated desktop with a real store file.
//
// The desk: two screens, 50 applications, half of them with a matrix rule and
// half remembered, 10,000 remembered window frames. The decision is measured
// with 1,000 open windows, "Layout all" with 500. Every figure includes the
// simulated platform's calls (window frames, screens, known windows).
//
// The store file lives in $TILORA_BENCH_DIR (a folder in the system's temporary
// folder when unset) and is removed afterwards.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "layout/NoLayoutGuide.h"
#include "layout/RuleCells.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimObservationState.h"
#include "store/CoreDataUtils.h"
#include "support/BenchStoreFile.h"
#include "support/LiveLayoutEnvironment.h"

namespace tilora {
namespace {

constexpr int kApplications = 50;
constexpr int kRememberedRecords = 10'000;

std::string bundleOf(int application) {
  return "org.example.App" + std::to_string(application);
}

bool isRuled(int application) {
  return application % 2 == 0;
}

std::string titleOf(int document) {
  return "Document " + std::to_string(document) + " — notes";
}

// A desk with `openWindows` windows spread evenly over the applications, every
// one of them decided and bound as it opened.
class Desk {
 public:
  explicit Desk(int windowCount) {
    primary_ = sim_.addScreen(
        {.frame = {0, 0, 1920, 1080}, .visibleFrame = Rect{0, 32, 1920, 1048}, .displayNumber = 1});
    sim_.addScreen({.frame = {1920, 0, 2560, 1440}, .displayNumber = 2});
    fillStore();
    manager_ = std::make_unique<LayoutManager>(environment(), "org.tilora.Tilora", scheduler_);
    sim_.subscribe(forwardingHandlers());
    manager_->setUp(file_.data());
    openWindows(windowCount / kApplications);
  }

  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  LayoutManager& manager() { return *manager_; }
  TestScheduler& scheduler() { return scheduler_; }
  const std::vector<SimDesktop::WindowPtr>& ruledWindows() const { return ruled_; }
  const std::vector<SimDesktop::WindowPtr>& rememberedWindows() const { return remembered_; }
  const std::vector<SimDesktop::WindowPtr>& knownWindows() const { return sim_.knownWindows(); }

 private:
  // A 2 × 2 matrix rule for every other application; the remembered frames are
  // spread over the rest, on the primary screen.
  void fillStore() {
    ObjectStore& store = file_.data().container();
    const RecordId rule = store.insert(Rule{.column = 1,
                                            .mode = kArrangedMode,
                                            .row = 1,
                                            .value = encodeCells({true, true, true, true}, 2, 2)});
    const std::string monitor = primary_->native()->displayUuid;
    const int perApplication = kRememberedRecords / (kApplications / 2);
    for (int app = 0; app < kApplications; ++app) {
      if (isRuled(app)) {
        store.insert(RuledApp{.bundleID = bundleOf(app), .rule = rule});
        continue;
      }
      for (int document = 0; document < perApplication; ++document) {
        store.insert(Layout{.bundleID = bundleOf(app),
                            .h = 0.5,
                            .index = document + 1,
                            .monitors = monitor,
                            .w = 0.5,
                            .windowTitles = titleOf(document),
                            .x = 0.25,
                            .y = 0.25});
      }
    }
    file_.data().save();
  }

  void openWindows(int perApplication) {
    std::vector<SimDesktop::ApplicationPtr> applications;
    for (int app = 0; app < kApplications; ++app) {
      applications.push_back(sim_.launchApplication(bundleOf(app)));
    }
    for (int document = 0; document < perApplication; ++document) {
      for (int app = 0; app < kApplications; ++app) {
        auto window = sim_.openWindow(applications[app], titleOf(document), {200, 200, 800, 600});
        (isRuled(app) ? ruled_ : remembered_).push_back(window);
      }
      scheduler_.runUntilIdle();
    }
  }

  LayoutManagerEnvironment environment() {
    return testing::liveLayoutEnvironment(file_.data(), scheduler_, desktop_, guide_,
                                          [] { return false; });
  }

  ObservationHandlers forwardingHandlers() {
    ObservationHandlers handlers;
    handlers.windowCreated = [this](bool, const WindowRef& window) {
      manager_->send(LayoutAction::WindowCreated{window});
    };
    handlers.windowFrameChanged = [this](bool, const WindowRef& window, Rect, Rect) {
      manager_->send(LayoutAction::WindowFrameChanged{window});
    };
    handlers.windowDestroyed = [this](bool, const WindowRef& window) {
      manager_->send(LayoutAction::WindowDestroyed{window});
    };
    return handlers;
  }

  testing::BenchStoreFile file_{"layout"};
  TestScheduler scheduler_;
  SimDesktop sim_{scheduler_};
  Desktop desktop_{sim_.screenServices(), sim_.frames(), scheduler_,
                   std::make_shared<SimObservationState>(sim_)};
  NoLayoutGuide guide_;
  std::shared_ptr<SimScreen> primary_;
  std::unique_ptr<LayoutManager> manager_;
  std::vector<SimDesktop::WindowPtr> ruled_;
  std::vector<SimDesktop::WindowPtr> remembered_;
};

// A new window of an application with a matrix rule: its place among the
// application's windows on its screen, the rule's area, the frame applied.
void NewWindowByRule(benchmark::State& state) {
  Desk desk(static_cast<int>(state.range(0)));
  const auto& windows = desk.ruledWindows();
  std::size_t next = 0;
  for (auto _ : state) {
    desk.manager().send(LayoutAction::WindowCreated{windows[next]});
    next = (next + 1) % windows.size();
  }
}

// A window of an application without a rule, appearing again: its record is
// found among the remembered frames and the window put back and bound. Each
// round first forgets the window as its closing would.
void NewWindowRestored(benchmark::State& state) {
  Desk desk(static_cast<int>(state.range(0)));
  const auto& windows = desk.rememberedWindows();
  std::size_t next = 0;
  for (auto _ : state) {
    desk.manager().send(LayoutAction::WindowDestroyed{windows[next]});
    desk.manager().send(LayoutAction::WindowCreated{windows[next]});
    next = (next + 1) % windows.size();
  }
}

void layoutAll(Desk& desk) {
  for (const auto& window : desk.knownWindows()) {
    if (window->isValid()) desk.manager().send(LayoutAction::WindowCreated{window, false});
  }
  desk.scheduler().runUntilIdle();
}

// "Layout all" over windows already known: ruled ones laid out again, bound
// ones left where they are.
void LayoutAll(benchmark::State& state) {
  Desk desk(static_cast<int>(state.range(0)));
  for (auto _ : state) layoutAll(desk);
}

// "Layout all" after a display change dropped every binding: every remembered
// window is matched and bound again.
void LayoutAllAfterReload(benchmark::State& state) {
  Desk desk(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    desk.manager().send(LayoutAction::ReloadAll{});
    layoutAll(desk);
  }
}

BENCHMARK(NewWindowByRule)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewWindowRestored)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutAll)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutAllAfterReload)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilora

BENCHMARK_MAIN();
