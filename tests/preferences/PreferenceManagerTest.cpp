/*
 * Tests PreferenceManager inside the full Services on a simulated desktop with a real store file,
 * with the preference window factory replaced by one that records each request. The window frame
 * covers the middle three fifths of the main screen's visible frame. Each show replaces any open
 * window with a new window on a new store. Closing, whether by the manager or from within the
 * window, drops that store together with the answers still queued on the main queue, which the
 * tests advance with runUntilIdle.
 */
#include "preferences/PreferenceManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "app/Services.h"
#include "arch/TestScheduler.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "support/BlankDoubles.h"
#include "support/SimProgramPlatform.h"
#include "support/SimServiceStore.h"

namespace tilora::testing {
namespace {

using namespace PreferenceActions;

// What the window factory was asked for, and what became of the window.
struct MadeWindow {
  PreferenceType pane;
  Rect frame;
  PreferenceWindowView::Intents intents;
  // What the window's panes reach, and the store they found there when made.
  PreferenceLinks* links = nullptr;
  PreferenceStore* store = nullptr;
  // Set by RecordedWindow when the manager shows the window or destroys it.
  bool shown = false;
  bool destroyed = false;
};

// Writes what the manager does to the window back into its MadeWindow, including its destruction,
// so a test can still read it after the window is gone.
class RecordedWindow : public PreferenceWindowView {
 public:
  explicit RecordedWindow(MadeWindow& made) : made_(made) {}
  ~RecordedWindow() override { made_.destroyed = true; }
  void show() override { made_.shown = true; }
  void select(PreferenceType pane) override { made_.pane = pane; }

 private:
  // Points into the made deque. A deque keeps references to existing elements valid when more are
  // pushed, so later windows do not invalidate this one.
  MadeWindow& made_;
};

// The program's owners on a simulated desktop with a real store file; the
// preference windows are recorded.
class PreferenceManagerTest : public ::testing::Test,
                              protected testing::SimProgramPlatform<NoKeyNames> {
 protected:
  ServiceViews views() {
    return {
        .statusItem = [](MenubarManager&) { return std::make_unique<BlankStatusItem>(); },
        .guide = [](LayoutGuideView::Intents) { return std::make_unique<BlankGuideView>(); },
        .panel = BlankPanelView::make,
        .preferences =
            [this](PreferenceType pane, Rect frame, PreferenceLinks& links,
                   PreferenceWindowView::Intents intents) -> std::unique_ptr<PreferenceWindowView> {
          // Returning null lets a test see how the manager behaves when it gets no window at all.
          if (refuseWindows) return nullptr;
          // The store pointer is copied when the window is made, so it stays unchanged when the
          // manager later clears links->store.
          made.push_back({pane, frame, std::move(intents), &links, links.store});
          return std::make_unique<RecordedWindow>(made.back());
        }};
  }

  static ProgramLinks program() {
    return {.version = {.shortVersion = "0.1.0", .buildNumber = "1"},
            .ownBundleId = "tilora.desktop",
            .relaunch = [] {},
            .quit = [] {}};
  }

  // Counts the rules responses the open window's store reduces.
  int& countRulesResponses() {
    // Observes the store that is open now, so it must be called after show; a later window's store
    // is not observed. The reference returned lets a test read the count after the scheduler has
    // run.
    services.preferences.store()->observe([this](const PreferenceAction& action, const auto&) {
      if (std::holds_alternative<RulesResponse>(action)) ++rulesResponses;
    });
    return rulesResponses;
  }

  // These members are declared before services, whose construction calls views() and captures
  // this. So they already exist when a window is requested.
  bool refuseWindows = false;
  std::deque<MadeWindow> made;
  int rulesResponses = 0;
  SimServiceStore storeHome{sim};
  CoreDataUtils& data = storeHome.data;
  // storeHome and data precede services in declaration order because the services are built on
  // them.
  Services services{platform, views(), data, storeHome.clients(), program()};
  PreferenceManager& preferences = services.preferences;
};

// For 1920 by 1080 at the origin, the window is 1152 by 648 at ((1920−1152)/2, (1080−648)/2) =
// (384, 216). For 2560 by 1410 at (1920, 30), it is 1536 by 846 at (1920+512, 30+282). With no
// main screen, the frame is what this rule gives for 1440 by 960 at the origin.
TEST(PreferenceWindowFrameTest, MiddleThreeFifthsOfTheMainScreensVisibleFrame) {
  const auto screen = [](Rect visibleFrame) {
    return NativeScreen{.frame = visibleFrame, .visibleFrame = visibleFrame};
  };
  const struct {
    std::optional<NativeScreen> mainScreen;
    Rect expected;
  } cases[] = {
      {std::nullopt, {288, 192, 864, 576}},
      {screen({0, 0, 1920, 1080}), {384, 216, 1152, 648}},
      {screen({1920, 30, 2560, 1410}), {2432, 312, 1536, 846}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreferenceManager::windowFrame(c.mainScreen), c.expected)
        << (c.mainScreen ? c.mainScreen->visibleFrame.x : -1);
  }
}

TEST_F(PreferenceManagerTest, OpensOnTheMainScreenOrTheDefaultPlaceWithoutOne) {
  preferences.show(PreferenceType::general);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].frame, (Rect{288, 192, 864, 576}));

  sim.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
  auto right = sim.addScreen({.frame = {1920, 0, 2560, 1440},
                              .visibleFrame = Rect{1920, 30, 2560, 1410},
                              .displayNumber = 2});
  // The first screen added is not made main. Making the right screen main makes the second frame
  // follow that screen's visible frame rather than its full frame.
  sim.setMainScreen(right->nativeScreen());
  preferences.show(PreferenceType::about);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1].frame, (Rect{2432, 312, 1536, 846}));
  EXPECT_EQ(made[1].pane, PreferenceType::about);
  EXPECT_TRUE(made[1].shown);
}

TEST_F(PreferenceManagerTest, OneWindowAtATimeEachWithAFreshStore) {
  preferences.show(PreferenceType::rules);
  PreferenceStore* first = preferences.store();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(made[0].store, first) << "the panes are made on the window's store";
  EXPECT_EQ(made[0].links->catalogue, &services.catalogue);
  // The first store's id is kept so the second show's store can be told apart from it.
  const Uuid firstId = first->state().id;

  preferences.show(PreferenceType::general);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0].destroyed);
  EXPECT_FALSE(made[1].destroyed);
  EXPECT_TRUE(made[1].shown);
  EXPECT_EQ(made[1].pane, PreferenceType::general);
  ASSERT_NE(preferences.store(), nullptr);
  EXPECT_NE(preferences.store()->state().id, firstId);
  EXPECT_EQ(made[1].store, preferences.store());
  EXPECT_TRUE(preferences.isOpen());

  preferences.close();
  // The second window's links are still reachable through its record, and closing has cleared the
  // store they point to.
  EXPECT_EQ(made[1].links->store, nullptr) << "no pane reaches a store that is gone";
}

// The window's store works on the live clients and loses what it still
// awaited when the window goes.
TEST_F(PreferenceManagerTest, ClosingDropsTheStoreAndItsPendingAnswers) {
  preferences.show(PreferenceType::rules);
  // AddRule reaches the store file and its answer comes back within runUntilIdle, so the window's
  // store works on the live clients.
  preferences.store()->send(AddRule{});
  scheduler.runUntilIdle();
  EXPECT_EQ(preferences.store()->state().rules.size(), 1u);

  const int& responses = countRulesResponses();
  // close comes before the scheduler runs, so the AllRules answer is still queued when the store
  // goes. It is never reduced, and the count stays 0.
  preferences.store()->send(AllRules{});
  preferences.close();
  scheduler.runUntilIdle();
  EXPECT_FALSE(preferences.isOpen());
  EXPECT_EQ(preferences.store(), nullptr);
  EXPECT_TRUE(made[0].destroyed);
  EXPECT_EQ(responses, 0);
}

// The window reports its closing from within itself: it is closed at once and
// destroyed on the next turn of the main queue, and its store's pending
// answers are dropped.
TEST_F(PreferenceManagerTest, TheUserClosingTheWindowClosesItForReal) {
  preferences.show(PreferenceType::rules);
  const int& responses = countRulesResponses();
  preferences.store()->send(AllRules{});

  // Calls closed as the window itself would. The manager counts as closed at once, but the window
  // is only destroyed once the main queue turns.
  made[0].intents.closed();
  EXPECT_FALSE(preferences.isOpen());
  EXPECT_FALSE(made[0].destroyed);
  scheduler.runUntilIdle();
  EXPECT_TRUE(made[0].destroyed);
  EXPECT_EQ(responses, 0);

  // After the deferred destruction, a new show opens a window normally.
  preferences.show(PreferenceType::general);
  EXPECT_TRUE(preferences.isOpen());
}

TEST_F(PreferenceManagerTest, NoWindowWhenTheFactoryMakesNone) {
  refuseWindows = true;
  preferences.show(PreferenceType::general);
  EXPECT_FALSE(preferences.isOpen());
  EXPECT_EQ(preferences.store(), nullptr);
}

}  // namespace
}  // namespace tilora::testing
