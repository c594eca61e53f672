// Cost of the preference window's application list with 200 desktop entries
// installed: the catalogue built cold (every entry read) and warm (the entries
// read before, the folders unchanged), and a fresh window's store loading the
// Rules pane (ruled apps, application list, rules) on a warm catalogue.
//
// The entries are real files read through GIO, in a temporary XDG_DATA_DIRS
// made before the first lookup (GIO reads the XDG variables once per process);
// 10 of them run, plus one running program without an entry. The store file
// lives in $TILORA_BENCH_DIR (the system's temporary folder when unset).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/RunningApplications.h"
#include "platform/xdg/DesktopWorkspace.h"
#include "preferences/PreferenceStore.h"
#include "store/AppCatalogue.h"
#include "support/BenchStoreFile.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 200;
constexpr int kRunning = 10;
constexpr int kRules = 20;

std::string bundleOf(int i) {
  return "org.example.App" + std::to_string(i) + ".desktop";
}

class BenchRunningApplications : public RunningApplications {
 public:
  std::vector<RunningApplication> runningApplications() const override {
    std::vector<RunningApplication> running{{"org.example.NoEntry.desktop", true}};
    for (int i = 0; i < kRunning; ++i) running.push_back({bundleOf(i * 7), true});
    return running;
  }
};

// The desktop entries, and the environment pointing at them, for the whole run.
class Entries {
 public:
  static const Entries& get() {
    static const Entries entries;
    return entries;
  }

 private:
  Entries() {
    const fs::path applications = dir_ / "system/applications";
    fs::create_directories(applications);
    fs::create_directories(dir_ / "home");
    for (int i = 0; i < kEntries; ++i) {
      testing::writeFile(applications / bundleOf(i),
                         "[Desktop Entry]\nType=Application\nName=Application " +
                             std::to_string(kEntries - i) + "\nName[de]=Anwendung " +
                             std::to_string(i) + "\nComment=An application\nExec=true %U\n" +
                             "Icon=org.example.App" + std::to_string(i) +
                             "\nCategories=Utility;\n");
    }
    setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir_ / "system").c_str(), 1);
  }

  testing::TempDir dir_;
};

void CatalogueCold(benchmark::State& state) {
  Entries::get();
  const DesktopWorkspace workspace;
  const BenchRunningApplications running;
  for (auto _ : state) {
    const AppCatalogue catalogue(workspace, running);
    benchmark::DoNotOptimize(catalogue.installedApps());
  }
}

void CatalogueWarm(benchmark::State& state) {
  Entries::get();
  const DesktopWorkspace workspace;
  const BenchRunningApplications running;
  const AppCatalogue catalogue(workspace, running);
  catalogue.installedApps();
  for (auto _ : state) benchmark::DoNotOptimize(catalogue.installedApps());
}

// A new window's store, from the Rules pane's three requests to their answers
// reduced.
void RulesPaneLoad(benchmark::State& state) {
  Entries::get();
  const DesktopWorkspace workspace;
  const BenchRunningApplications running;
  const AppCatalogue catalogue(workspace, running);
  catalogue.installedApps();
  testing::BenchStoreFile file("preferences");
  for (int i = 0; i < kRules; ++i) {
    const RecordId rule = file.data().container().insert(Rule{.value = 1});
    file.data().container().insert(RuledApp{.bundleID = bundleOf(i), .rule = rule});
  }
  file.data().save();
  TestScheduler scheduler;
  const PreferenceEnvironment environment{.appClient = AppClient::live(catalogue),
                                          .ruledAppClient = RuledAppClient::live(file.data()),
                                          .extraAppClient = ExtraAppClient::live(file.data()),
                                          .ruleClient = RuleClient::live(file.data()),
                                          .mainQueue = scheduler,
                                          .uuid = [] { return Uuid::random(); }};
  for (auto _ : state) {
    auto store = makePreferenceStore(environment);
    store->send(PreferenceActions::AllRuledApp{});
    store->send(PreferenceActions::AllApps{});
    store->send(PreferenceActions::AllRules{});
    scheduler.runUntilIdle();
    benchmark::DoNotOptimize(store->state().rulesDetail.size());
  }
}

BENCHMARK(CatalogueCold)->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(RulesPaneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilora

BENCHMARK_MAIN();
