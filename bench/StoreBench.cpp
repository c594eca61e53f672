// Cost of the remembered-layout client and of opening the object store, at
// 1k, 10k and 100k stored window frames spread over 50 applications.
//
// Store files are generated once per run, in $TILORA_BENCH_DIR (a folder in the
// system's temporary folder when unset); every client case works on its own
// copy. Saves reach the disk, so the figures are wall-clock times.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/CoreDataUtils.h"
#include "store/ObjectStore.h"
#include "store/WindowClient.h"

namespace tilora {
namespace {

namespace fs = std::filesystem;

constexpr int kApplications = 50;
constexpr int kOpenWindows = 200;  // records bound to open windows in every call
constexpr int kTargets = 256;      // exact-match and update targets, visited in turn

// Screen identities of a desk with three monitors, most windows on the first.
const std::array<std::string, 3> kMonitors = {"3F2504E0-4F89-41D3-9A0C-0305E82C3301",
                                              "9C2A1D44-07B1-4E6F-8D3A-5B7C2E9F1A60",
                                              "D41D8CD9-8F00-4B20-9E80-0998ECF8427E"};

struct Application {
  std::string bundle;
  std::string name;
};

std::vector<Application> makeApplications() {
  const std::array<const char*, 10> vendors = {
      "org.gnome.",       "org.kde.",       "org.mozilla.",  "com.github.", "io.github.",
      "org.libreoffice.", "com.jetbrains.", "org.telegram.", "net.",        "com.visualstudio."};
  const std::array<const char*, 5> kinds = {"Editor", "Browser", "Terminal", "Files", "Mail"};
  std::vector<Application> applications;
  for (int i = 0; i < kApplications; ++i) {
    std::string name = std::string(kinds[i % kinds.size()]) + std::to_string(i);
    applications.push_back({vendors[i % vendors.size()] + name, name});
  }
  return applications;
}

// A title as such an application shows it, for its document number `n`.
std::string titleFor(const Application& application, int n) {
  switch (n % 4) {
    case 0:
      return "Document " + std::to_string(n) + ".odt — " + application.name;
    case 1:
      return "~/src/project" + std::to_string(n) + ": bash";
    case 2:
      return "Issue #" + std::to_string(n) + " · Pull requests — " + application.name;
    default:
      return "Inbox (" + std::to_string(n) + ")";
  }
}

struct StoredWindow {
  RecordId id;
  std::string bundle;
  std::string title;
  std::string monitors;
};

// A store file of `size` layouts and what the cases need to know of it.
struct Fixture {
  fs::path file;
  std::vector<StoredWindow> targets;  // unbound records, each the exact match of its window
  std::vector<RecordId> used;
};

// The folder of the store files; a folder made for this run is removed at exit.
class BenchDirectory {
 public:
  BenchDirectory() {
    const char* configured = std::getenv("TILORA_BENCH_DIR");
    owned_ = !configured;
    path_ = configured ? fs::path(configured)
                       : fs::temp_directory_path() / ("tilora-bench-" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~BenchDirectory() {
    std::error_code ec;
    if (owned_) fs::remove_all(path_, ec);
  }

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  bool owned_ = false;
};

const fs::path& benchDirectory() {
  static const BenchDirectory dir;
  return dir.path();
}

// Applications are not equally busy: the first ones hold most windows.
int pickApplication(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  double u = unit(random);
  return static_cast<int>(kApplications * u * u);
}

Fixture generate(int size) {
  Fixture fixture{benchDirectory() / ("layouts-" + std::to_string(size) + ".sqlite"), {}, {}};
  fs::remove(fixture.file);
  auto opened = ObjectStore::open(fixture.file);
  if (!opened.store) std::abort();
  ObjectStore& store = *opened.store;

  // Each application's (title, monitor) pairs are distinct, as the client
  // keeps them once copies have been merged.
  struct Seen {
    int documents = 0;
    int records = 0;
    int lastScreen = 0;
    bool lastSeenTwice = false;
  };
  auto applications = makeApplications();
  std::vector<Seen> seen(kApplications);
  std::mt19937 random(size);
  std::uniform_real_distribution<double> fraction(0, 0.5);
  std::discrete_distribution<int> monitor({6, 3, 1});
  std::bernoulli_distribution seenElsewhere(0.25);
  std::vector<StoredWindow> windows;
  for (int i = 0; i < size; ++i) {
    int app = pickApplication(random);
    Seen& known = seen[app];
    // A quarter of the titles are known already, on another monitor.
    bool again = known.documents > 0 && !known.lastSeenTwice && seenElsewhere(random);
    int document = again ? known.documents - 1 : known.documents++;
    int screen = again ? (known.lastScreen + 1 + monitor(random) % 2) % 3 : monitor(random);
    known.lastScreen = screen;
    known.lastSeenTwice = again;
    Layout layout{.bundleID = applications[app].bundle,
                  .h = fraction(random) + 0.5,
                  .index = ++known.records,
                  .monitors = kMonitors[screen],
                  .w = fraction(random) + 0.5,
                  .windowTitles = titleFor(applications[app], document),
                  .x = fraction(random),
                  .y = fraction(random)};
    RecordId id = store.insert(layout);
    windows.push_back({id, *layout.bundleID, *layout.windowTitles, *layout.monitors});
  }
  if (store.save()) std::abort();

  std::shuffle(windows.begin(), windows.end(), random);
  for (int i = 0; i < kOpenWindows; ++i) fixture.used.push_back(windows[i].id);
  fixture.targets.assign(windows.begin() + kOpenWindows, windows.begin() + kOpenWindows + kTargets);
  return fixture;
}

const Fixture& fixture(int size) {
  static std::map<int, Fixture> fixtures;
  auto found = fixtures.find(size);
  if (found == fixtures.end()) found = fixtures.emplace(size, generate(size)).first;
  return found->second;
}

// A copy of a fixture's file, removed with SQLite's side files when done.
class SessionFile {
 public:
  explicit SessionFile(const Fixture& fixture) : path_(benchDirectory() / "session.sqlite") {
    fs::copy_file(fixture.file, path_, fs::copy_options::overwrite_existing);
  }
  ~SessionFile() {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
      fs::remove(path_.string() + suffix, ec);
    }
  }
  SessionFile(const SessionFile&) = delete;
  SessionFile& operator=(const SessionFile&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A private copy of the fixture's file, opened through the store holder.
class Session {
 public:
  explicit Session(const Fixture& fixture)
      : file_(fixture), utils_(file_.path()), client_(WindowClient::live(utils_)) {}

  WindowClient& client() { return client_; }
  ObjectStore& store() { return utils_.container(); }
  void save() { utils_.save(); }

 private:
  SessionFile file_;  // first member: outlives the open store
  CoreDataUtils utils_;
  WindowClient client_;
};

const Rect kWindowFrame{0.1, 0.2, 0.6, 0.7};

void MatchLayoutExact(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  Session session(data);
  std::size_t next = 0;
  for (auto _ : state) {
    const StoredWindow& window = data.targets[next++ % data.targets.size()];
    auto effect = session.client().matchLayout(window.bundle, data.used, window.title,
                                               window.monitors, kWindowFrame);
    benchmark::DoNotOptimize(effect);
  }
  state.counters["records"] = static_cast<double>(session.store().fetchAll<Layout>().size());
}

// A new title of a known application: a record is made from the application's
// first unbound record and saved.
void MatchLayoutInsert(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  Session session(data);
  int n = 0;
  for (auto _ : state) {
    const StoredWindow& window = data.targets[n % data.targets.size()];
    auto effect = session.client().matchLayout(
        window.bundle, data.used, "Untitled " + std::to_string(n++), window.monitors, kWindowFrame);
    benchmark::DoNotOptimize(effect);
  }
  state.counters["records"] = static_cast<double>(session.store().fetchAll<Layout>().size());
}

// A bound window moved: its record is written, duplicates looked for, saved.
void UpdateLayout(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  Session session(data);
  int n = 0;
  for (auto _ : state) {
    const StoredWindow& window = data.targets[n % data.targets.size()];
    Rect frame{0.01 * (n++ % 50), 0.2, 0.5, 0.5};
    auto effect = session.client().updateLayout(window.id, frame, false, window.title,
                                                window.bundle, window.monitors);
    benchmark::DoNotOptimize(effect);
  }
}

// A bound window takes the title and monitor of another record of its
// application, which is deleted, as when two records of one title converge.
void UpdateLayoutMerging(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  Session session(data);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const StoredWindow& window = data.targets[n % data.targets.size()];
    Layout copy = *session.store().find<Layout>(window.id);
    copy.windowTitles = window.title + " (copy)";
    session.store().insert(copy);
    session.save();
    state.ResumeTiming();
    Rect frame{0.01 * (n++ % 50), 0.3, 0.5, 0.5};
    auto effect = session.client().updateLayout(window.id, frame, false, *copy.windowTitles,
                                                window.bundle, window.monitors);
    benchmark::DoNotOptimize(effect);
  }
}

// The floor under every saving client call: one changed record, saved.
void SaveOneChange(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  Session session(data);
  int n = 0;
  for (auto _ : state) {
    const StoredWindow& window = data.targets[n % data.targets.size()];
    Layout changed = *session.store().find<Layout>(window.id);
    changed.x = 0.01 * (n++ % 50);
    session.store().update(window.id, changed);
    session.save();
  }
}

void OpenStoreWarmHeap(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto opened = ObjectStore::open(data.file);
    if (!opened.store) state.SkipWithError(opened.error.c_str());
    state.PauseTiming();
    opened.store.reset();
    state.ResumeTiming();
  }
}

// Bytes resident, from /proc/self/statm.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  double size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

double heapBytesInUse() {
  return static_cast<double>(::mallinfo2().uordblks);
}

// The first open in a process, with a heap that has given its free memory
// back, and the memory the open store holds: resident set and heap in use.
void OpenStoreColdHeap(benchmark::State& state) {
  const Fixture& data = fixture(static_cast<int>(state.range(0)));
  double resident = 0, heap = 0;
  for (auto _ : state) {
    ::malloc_trim(0);
    double residentBefore = residentBytes();
    double heapBefore = heapBytesInUse();
    auto start = std::chrono::steady_clock::now();
    auto opened = ObjectStore::open(data.file);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    resident = residentBytes() - residentBefore;
    heap = heapBytesInUse() - heapBefore;
    benchmark::DoNotOptimize(opened);
  }
  state.counters["resident_MiB"] = resident / (1024 * 1024);
  state.counters["heap_MiB"] = heap / (1024 * 1024);
  state.counters["bytes_per_record"] = heap / static_cast<double>(state.range(0));
}

void storeSizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(OpenStoreColdHeap)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenStoreWarmHeap)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MatchLayoutExact)->Apply(storeSizes);
BENCHMARK(MatchLayoutInsert)->Apply(storeSizes);
BENCHMARK(UpdateLayout)->Apply(storeSizes);
BENCHMARK(UpdateLayoutMerging)->Apply(storeSizes);
BENCHMARK(SaveOneChange)->Apply(storeSizes);

}  // namespace
}  // namespace tilora

BENCHMARK_MAIN();
