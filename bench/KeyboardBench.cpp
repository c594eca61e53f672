// Cost of the key tap's swallow-or-pass decision per event and the number of
// allocations it makes (counted by the global operator new below; the target
// is none), and of the whole tap callback: the decision and queueing its work.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "arch/TestScheduler.h"
#include "keyboard/KeyTap.h"
#include "keyboard/KeyTapLogic.h"
#include "platform/sim/SimKeyEventTap.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// All three kept out of line, so that the compiler does not pair an inlined
// malloc with an inlined free and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tilora {
namespace {

constexpr std::uint64_t kOption = EventFlags::option;

// A working-group session and some typing: Option down, Tab, arrows, a letter,
// Option up, Control with a digit.
constexpr std::array<KeyEvent, 10> kEvents = {{
    {KeyEventType::flagsChanged, 58, kOption},
    {KeyEventType::keyDown, 48, kOption},
    {KeyEventType::keyDown, 124, kOption},
    {KeyEventType::keyDown, 125, kOption},
    {KeyEventType::keyDown, 0, kOption},
    {KeyEventType::flagsChanged, 58, 0},
    {KeyEventType::keyDown, 12, 0},
    {KeyEventType::flagsChanged, 59, EventFlags::control},
    {KeyEventType::keyDown, 19, EventFlags::control},
    {KeyEventType::flagsChanged, 59, 0},
}};

class ShownFlagPanel : public NoWorkingGroupPanel {
 public:
  bool isShow() const override { return shown.load(); }
  std::atomic<bool> shown{false};
};

class TakingTutorial : public NoTutorial {
 public:
  bool isTakingKeys() const override { return taking.load(); }
  std::atomic<bool> taking{false};
};

// range(0): 0 nothing shown, 1 panel shown, 2 guide shown, 3 tutorial running.
void BM_KeyTapDecision(benchmark::State& state) {
  ShownFlagPanel panel;
  TakingTutorial tutorial;
  KeyTapLogic logic(panel, tutorial, WorkingGroupMasks::forCommandTab(false), true);
  panel.shown.store(state.range(0) == 1);
  logic.setGuideIsShow(state.range(0) == 2);
  tutorial.taking.store(state.range(0) == 3);

  const std::size_t before = allocations.load();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(logic.decide(kEvents[i]));
    i = (i + 1) % kEvents.size();
  }
  state.counters["allocs/event"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KeyTapDecision)->ArgName("shown")->DenseRange(0, 3);

// The callback as the tap thread runs it; the queued work is run, untimed,
// every 1000 events.
void BM_KeyTapCallback(benchmark::State& state) {
  TestScheduler scheduler;
  SimKeyEventTap keyboard;
  NoWorkingGroupPanel panel;
  NoTutorial tutorial;
  KeyTap tap({keyboard, panel, tutorial, [](GuideKeyCode, std::uint64_t) {}},
             WorkingGroupMasks::forCommandTab(false), true, scheduler);
  tap.logic().setGuideIsShow(state.range(0) == 2);

  const std::size_t before = allocations.load();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tap.handle(kEvents[i % kEvents.size()]));
    if (++i % 1000 == 0) {
      state.PauseTiming();
      scheduler.runUntilIdle();
      state.ResumeTiming();
    }
  }
  state.counters["allocs/event"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KeyTapCallback)->ArgName("shown")->Arg(0)->Arg(2);

}  // namespace
}  // namespace tilora

BENCHMARK_MAIN();
