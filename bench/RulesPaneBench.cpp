// Cost of the Rules pane's first show with 500 rules and 2,000 ruled apps (four
// per rule) on a catalogue of 200 applications: a fresh window's store, the
// pane made and shown, its three requests answered, the list filled, laid out
// and painted, on Qt's offscreen platform; then the store's share and the
// view's share apart. The store file lives in $TILORA_BENCH_DIR (the system's
// temporary folder when unset).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "app/Services.h"
#include "arch/TestScheduler.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "preferences/PreferenceStore.h"
#include "preferences/views/RuleListModel.h"
#include "preferences/views/RulesPane.h"
#include "support/BenchStoreFile.h"
#include "support/BlankDoubles.h"
#include "support/SimProgramPlatform.h"

namespace tilora {
namespace {

constexpr int kRules = 500;
constexpr int kAppsPerRule = 4;
constexpr int kInstalled = 200;

std::string bundleOf(int i) {
  return "org.example.App" + std::to_string(i) + ".desktop";
}

class NoStatusItem : public StatusItem {
 public:
  void setVisible(bool) override {}
  void showMessage(const std::string&, const std::string&) override {}
};

// The program's owners on a simulated desktop, the rules in a store file, and
// the links a preference window's panes get.
class Desk : public testing::SimProgramPlatform<testing::NoKeyNames> {
 public:
  Desk() {
    sim.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
    for (int i = 0; i < kInstalled; ++i) {
      sim.workspace().addApplication("/usr/share/applications/" + bundleOf(i),
                                     {bundleOf(i), "Application " + std::to_string(i)});
    }
    ObjectStore& records = file.data().container();
    for (int i = 0; i < kRules; ++i) {
      const RecordId rule =
          records.insert(Rule{.column = i % 8, .mode = i % 3, .row = (i / 8) % 8, .value = i % 5});
      for (int app = 0; app < kAppsPerRule; ++app) {
        records.insert(RuledApp{.bundleID = bundleOf(i * kAppsPerRule + app), .rule = rule});
      }
    }
    file.data().save();
  }

  PreferenceEnvironment environment() {
    return {.appClient = AppClient::live(services.catalogue),
            .ruledAppClient = RuledAppClient::live(file.data()),
            .extraAppClient = ExtraAppClient::live(file.data()),
            .ruleClient = RuleClient::live(file.data()),
            .mainQueue = scheduler,
            .uuid = [] { return Uuid::random(); }};
  }

  testing::BenchStoreFile file{"rulespane"};
  Services services{platform,
                    {.statusItem = [](MenubarManager&) { return std::make_unique<NoStatusItem>(); },
                     .guide = [](LayoutGuideView::Intents) { return nullptr; },
                     .panel = testing::BlankPanelView::make},
                    file.data(),
                    ServiceClients::live(file.data(), exactTextEquality,
                                         AppCatalogue(sim.workspace(), sim.workspace())),
                    {.version = {.shortVersion = "1.0.0", .buildNumber = "1"},
                     .ownBundleId = "tilora.desktop",
                     .relaunch = [] {},
                     .quit = [] {}}};
  PreferenceLinks links{.settings = services.settings,
                        .shortcuts = services.shortcuts,
                        .workingGroup = services.workingGroup,
                        .updates = services.updates,
                        .launchAtLogin = launchAtLogin,
                        .keyTable = keyTable,
                        .version = {.shortVersion = "1.0.0", .buildNumber = "1"},
                        .catalogue = &services.catalogue};
};

// Answers the store's requests, then lays the pane out and paints it.
void settleAndPaint(Desk& desk, RulesPane& pane) {
  desk.scheduler.runUntilIdle();
  QApplication::processEvents();
  pane.repaint();
}

// A new window's store and its Rules pane, from the pane shown to its rows painted.
void RulesPaneFirstShow(benchmark::State& state) {
  Desk desk;
  for (auto _ : state) {
    auto store = makePreferenceStore(desk.environment());
    desk.links.store = store.get();
    RulesPane pane(*store, desk.links);
    pane.resize(900, 600);
    pane.show();
    settleAndPaint(desk, pane);
    state.counters["rows"] = pane.model().rowCount();
  }
  desk.links.store = nullptr;
}

// The store's share of the first show: the three requests answered, nothing drawn.
void RulesPaneStoreLoad(benchmark::State& state) {
  Desk desk;
  for (auto _ : state) {
    auto store = makePreferenceStore(desk.environment());
    store->send(PreferenceActions::AllRuledApp{});
    store->send(PreferenceActions::AllApps{});
    store->send(PreferenceActions::AllRules{});
    desk.scheduler.runUntilIdle();
    state.counters["rows"] = static_cast<double>(store->state().rulesDetail.size());
  }
}

// The view's share: the pane made on a loaded store, shown, laid out and
// painted; the answers to its requests are left waiting.
void RulesPaneViewOnly(benchmark::State& state) {
  Desk desk;
  auto store = makePreferenceStore(desk.environment());
  desk.links.store = store.get();
  store->send(PreferenceActions::AllRuledApp{});
  store->send(PreferenceActions::AllApps{});
  store->send(PreferenceActions::AllRules{});
  desk.scheduler.runUntilIdle();
  for (auto _ : state) {
    RulesPane pane(*store, desk.links);
    pane.resize(900, 600);
    pane.show();
    QApplication::processEvents();
    pane.repaint();
    state.counters["rows"] = pane.model().rowCount();
    state.PauseTiming();
    store->send(PreferenceActions::OnDisappear{});
    state.ResumeTiming();
  }
  desk.links.store = nullptr;
}

BENCHMARK(RulesPaneFirstShow)->Unit(benchmark::kMillisecond);
BENCHMARK(RulesPaneStoreLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(RulesPaneViewOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
