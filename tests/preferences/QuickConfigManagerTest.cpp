/*
 * Tests QuickConfigManager inside the full Services on a simulated desktop with one 1920 by 1080
 * main screen and an installed editor application. The panel and preference window factories
 * record what they make. Showing the panel for a window closes the preference window, looks up the
 * window's application and proposes the grid nearest the window's frame; a second show replaces
 * the panel. Save stores a ruled app and a rule, while Cancel stores nothing. Either way the panel
 * closes at once and is destroyed when the main queue turns.
 */
#include "preferences/QuickConfigManager.h"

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
#include "platform/sim/SimObservationState.h"
#include "store/Entities.h"
#include "support/BlankDoubles.h"
#include "support/SimProgramPlatform.h"
#include "support/SimServiceStore.h"
#include "support/StoreFile.h"

namespace tilora::testing {
namespace {

const std::string kEditor = "editor.desktop";

// What the panel factory was asked for, and what became of the panel.
struct MadePanel {
  QuickConfigModel model;
  Rect frame;
  QuickConfigView::Intents intents;
  bool shown = false;
  bool destroyed = false;
};

// Writes whether the panel was shown or destroyed back into its MadePanel, so a test can read it
// after the panel is gone.
class RecordedPanel : public QuickConfigView {
 public:
  explicit RecordedPanel(MadePanel& made) : made_(made) {}
  ~RecordedPanel() override { made_.destroyed = true; }
  void show() override { made_.shown = true; }

 private:
  MadePanel& made_;
};

// Only the destruction of the preference window is observed, through the flag it is given.
class RecordedPreferenceWindow : public PreferenceWindowView {
 public:
  explicit RecordedPreferenceWindow(bool& destroyed) : destroyed_(destroyed) {}
  ~RecordedPreferenceWindow() override { destroyed_ = true; }
  void show() override {}
  void select(PreferenceType) override {}

 private:
  bool& destroyed_;
};

// The program's owners on a simulated desktop with a real store file; the
// panels and the preference window are recorded.
class QuickConfigManagerTest : public ::testing::Test,
                               protected testing::SimProgramPlatform<NoKeyNames> {
 protected:
  QuickConfigManagerTest() {
    auto screen = sim.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
    sim.setMainScreen(screen->nativeScreen());
    sim.workspace().addApplication("/apps/editor.desktop", {.bundleId = kEditor, .name = "Editor"});
  }

  ServiceViews views() {
    return {.statusItem = [](MenubarManager&) { return std::make_unique<BlankStatusItem>(); },
            .guide = [](LayoutGuideView::Intents) { return std::make_unique<BlankGuideView>(); },
            .panel = BlankPanelView::make,
            .preferences =
                [this](PreferenceType, Rect, PreferenceLinks&, PreferenceWindowView::Intents) {
                  // The flag is reset whenever a preference window is made, so it reports on the
                  // current window only.
                  preferencesClosed = false;
                  return std::make_unique<RecordedPreferenceWindow>(preferencesClosed);
                },
            .quickConfig =
                [this](QuickConfigModel model, Rect frame, QuickConfigView::Intents intents) {
                  // The panel keeps a reference into the deque. push_back on a deque leaves
                  // earlier elements where they are, so that reference stays valid.
                  made.push_back({std::move(model), frame, std::move(intents)});
                  return std::make_unique<RecordedPanel>(made.back());
                }};
  }

  // The desktop's windows are known without starting observation.
  void SetUp() override {
    // A simulated observation state lets windows opened on sim be found without starting
    // observation.
    services.desktop.observation = std::make_shared<SimObservationState>(sim);
  }

  static ProgramLinks program() {
    return {.version = {.shortVersion = "0.1.0", .buildNumber = "1"},
            .ownBundleId = "tilora.desktop",
            .relaunch = [] {},
            .quit = [] {}};
  }

  // With nullopt the application has no bundle id at all. The window is titled Notes and placed at
  // the given frame.
  WindowRef openWindow(std::optional<std::string> bundleId, Rect frame) {
    auto app = sim.launchApplication(std::move(bundleId));
    return sim.openWindow(app, "Notes", frame);
  }

  // made and preferencesClosed are declared before services, whose factories capture this. So both
  // exist before any view is requested.
  std::deque<MadePanel> made;
  bool preferencesClosed = false;
  SimServiceStore storeHome{sim};
  CoreDataUtils& data = storeHome.data;
  Services services{platform, views(), data, storeHome.clients(), program()};
  QuickConfigManager& quickConfig = services.quickConfig;
};

// The visible frame's origin counts: a main screen to the right of another,
// or below a top panel, still gets the panel in its middle.
TEST(QuickConfigPanelFrameTest, CentredOnTheMainScreensVisibleFrameAHundredAboveTheMiddle) {
  const auto screen = [](Rect visibleFrame) {
    return NativeScreen{.frame = visibleFrame, .visibleFrame = visibleFrame};
  };
  const struct {
    std::optional<NativeScreen> mainScreen;
    Rect expected;
  } cases[] = {
      {std::nullopt, {450, 220, 540, 320}},
      {screen({0, 0, 1920, 1080}), {690, 280, 540, 320}},
      {screen({1920, 30, 2560, 1410}), {2930, 475, 540, 320}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuickConfigManager::panelFrame(c.mainScreen), c.expected)
        << (c.mainScreen ? c.mainScreen->visibleFrame.x : -1);
  }
}

TEST_F(QuickConfigManagerTest, ProposesTheWindowsGridAndClosesThePreferenceWindow) {
  services.preferences.show(PreferenceType::rules);
  const WindowRef window = openWindow(kEditor, {0, 0, 960, 1080});

  // The window covers the left half of the screen. So the proposal is column 1, row 0, value 0b10,
  // the same as guessGrid gives for a left half.
  quickConfig.show(window);
  EXPECT_TRUE(preferencesClosed);
  EXPECT_FALSE(services.preferences.isOpen());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].shown);
  EXPECT_EQ(made[0].frame, (Rect{690, 280, 540, 320}));
  EXPECT_EQ(made[0].model.app(), (AppInfo{kEditor, "Editor"}));
  EXPECT_EQ(made[0].model.rule().column, 1);
  EXPECT_EQ(made[0].model.rule().row, 0);
  EXPECT_EQ(made[0].model.rule().value, 0b10);
}

TEST_F(QuickConfigManagerTest, NoPanelForAWindowWithoutAnApplicationThatCanBeLookedUp) {
  // A window whose application has no bundle id, a bundle id missing from the catalogue, and a
  // null window each get no panel.
  quickConfig.show(openWindow(std::nullopt, {0, 0, 960, 1080}));
  quickConfig.show(openWindow("unknown.desktop", {0, 0, 960, 1080}));
  quickConfig.show(nullptr);
  EXPECT_TRUE(made.empty());
  EXPECT_FALSE(quickConfig.isOpen());
}

TEST_F(QuickConfigManagerTest, OneSetOfValuesAtATime) {
  quickConfig.show(openWindow(kEditor, {0, 0, 960, 1080}));
  quickConfig.show(openWindow(kEditor, {960, 0, 960, 1080}));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[0].destroyed);
  EXPECT_FALSE(made[1].destroyed);
  // The second window is the right half, so its proposal's value is 0b01.
  EXPECT_EQ(made[1].model.rule().value, 0b01);
}

// Save and Cancel come from within the panel: it is gone at once and
// destroyed on the next turn.
TEST_F(QuickConfigManagerTest, SaveStoresTheRuleInOneStepAndClosesThePanel) {
  quickConfig.show(openWindow(kEditor, {0, 0, 960, 1080}));
  // Saves the proposed rule unchanged. The panel counts as closed at once but is only destroyed
  // once the scheduler runs.
  made[0].intents.save(made[0].model.rule());
  EXPECT_FALSE(quickConfig.isOpen());
  scheduler.runUntilIdle();
  EXPECT_TRUE(made[0].destroyed);

  // The store now holds exactly one ruled app, for Editor, and one rule with the proposed column
  // and value.
  const auto apps = emitted(RuledAppClient::live(data).all());
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(apps[0].bundleID, kEditor);
  const auto rules = emitted(RuleClient::live(data).all());
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].column, 1);
  EXPECT_EQ(rules[0].value, 0b10);
}

TEST_F(QuickConfigManagerTest, CancelStoresNothing) {
  quickConfig.show(openWindow(kEditor, {0, 0, 960, 1080}));
  // closed is how the panel reports Cancel.
  made[0].intents.closed();
  scheduler.runUntilIdle();
  EXPECT_TRUE(made[0].destroyed);
  EXPECT_FALSE(quickConfig.isOpen());
  EXPECT_TRUE(emitted(RuleClient::live(data).all()).empty());
}

}  // namespace
}  // namespace tilora::testing
