// Cost of the key tap's swallow-or-pass decision per event and the number of
// allocations it makes (counted by the global operator new below; the target
// is none), of the whole tap callback (the decision and queueing its work), and
// of a layout-mode key from the shortcut store's `GuideTrigger`, or from the
// key event on the simulated tap, to the frame the layout store applied on the
// simulated desktop.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/WindowEventDispatch.h"
#include "arch/TestScheduler.h"
#include "keyboard/ShortcutManager.h"
#include "keyboard/layoutmode/LayoutGuideManager.h"
#include "keyboard/layoutmode/ShortcutsGuideLink.h"
#include "keyboard/tap/KeyTap.h"
#include "keyboard/tap/KeyTapLogic.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "layout/ScreenFrames.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyEventTap.h"
#include "store/CoreDataUtils.h"
#include "store/Settings.h"
#include "support/BlankDoubles.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/SimShortcutLinks.h"
#include "support/TempDir.h"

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
  KeyTapLogic logic(panel, tutorial, WorkingGroupMasks{EventFlags::option, EventFlags::control},
                    true);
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
             WorkingGroupMasks{EventFlags::option, EventFlags::control}, true, scheduler);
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

class NoWorkingGroup : public WorkingGroupMembership, public WorkingGroupLink {
 public:
  std::optional<std::int32_t> groupIndexOf(const Uuid&) const override { return std::nullopt; }
  void addToGroup(const WindowRef&, std::int32_t) override {}
  void removeFromGroup(const Uuid&) override {}
  void windowCreated(const WindowRef&) override {}
  void windowDestory(const Uuid&) override {}
  void windowTitleChanged(const WindowRef&) override {}
  void resortWorkingGroupWindows() override {}
};

// Layout mode on a simulated 1920 × 1080 screen with one front-most window:
// the shortcut manager with the real layout store on a real store file.
class LayoutModeDesk {
 public:
  static constexpr Rect kLeftHalf{0, 40, 960, 1040};
  static constexpr Rect kRightHalf{960, 40, 960, 1040};

  LayoutModeDesk() {
    sim.addScreen({.frame = {0, 0, 1920, 1080}, .visibleFrame = Rect{0, 40, 1920, 1040}});
    dispatch.startWindowObservation();
    layout.setUp(data);
    manager.startKeyTap();
    window =
        sim.openWindow(sim.launchApplication("org.example.Editor"), "Notes", {300, 200, 700, 500});
    sim.focus(window);
    scheduler.runUntilIdle();
  }

  // Ends layout mode, dropping the hide timers cancelled meanwhile, and
  // starts it again as the layout hotkey does.
  void restartLayoutMode() {
    scheduler.advance(GuideHideTimer::kHideDelay);
    manager.send(ShortcutsActions::ShortcutTrigger{{.type = 1, .enabled = true}});
    scheduler.runUntilIdle();
  }

  testing::TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Desktop desktop{sim.screenServices(), sim.frames(), scheduler, nullptr};
  ScreenFrames frames{desktop};
  ShortcutsGuideLink guideLink{[this](ShortcutsAction action) { manager.send(std::move(action)); },
                               [this]() -> const ShortcutsState& { return manager.state(); }};
  LayoutManager layout{
      testing::liveLayoutEnvironment(data, scheduler, desktop, guideLink, [] { return false; }),
      "org.tilora.Tilora", scheduler};
  LayoutGuideManager guide{
      [](LayoutGuideView::Intents) { return std::make_unique<testing::BlankGuideView>(); },
      scheduler};
  NoWorkingGroup workingGroup;
  WindowEventDispatch dispatch{
      desktop,
      sim.trust(),
      sim.observation(),
      {[this](LayoutManagerAction action) { layout.send(std::move(action)); }, workingGroup, guide},
      [] {}};
  testing::NoKeyNames keyTable;
  NoTutorial tutorial;
  NoWorkingGroupPanel panel;
  MemoryUserDefaults defaults;
  Settings settings{defaults};
  ShortcutManager manager{testing::simShortcutLinks(data, sim, layout, dispatch, guide, frames,
                                                    {keyTable, workingGroup, tutorial, panel}),
                          settings, scheduler};
  SimDesktop::WindowPtr window;
};

// range(0): 0 the key reaches the store as `GuideTrigger`; 1 it is pressed on
// the simulated keyboard and goes through the tap. Left and Right alternate,
// so every key moves the window between the halves of the screen.
void BM_GuideKeyToAppliedFrame(benchmark::State& state) {
  LayoutModeDesk desk;
  desk.restartLayoutMode();
  const bool throughTap = state.range(0) == 1;
  std::size_t i = 0;
  for (auto _ : state) {
    const bool right = i % 2 == 0;
    const GuideKeyCode key = right ? GuideKeyCode::right : GuideKeyCode::left;
    if (throughTap) {
      desk.sim.keyTap().inject({KeyEventType::keyDown, static_cast<std::uint16_t>(key), 0});
    } else {
      desk.manager.send(ShortcutsActions::GuideTrigger{key, 0});
    }
    desk.scheduler.runUntilIdle();
    if (desk.window->frame() != (right ? LayoutModeDesk::kRightHalf : LayoutModeDesk::kLeftHalf)) {
      state.SkipWithError("the window did not reach its half");
      break;
    }
    if (++i % 500 == 0) {
      state.PauseTiming();
      desk.restartLayoutMode();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GuideKeyToAppliedFrame)->ArgName("tap")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilora

BENCHMARK_MAIN();
