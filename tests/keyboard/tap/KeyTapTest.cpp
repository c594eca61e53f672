/*
 * Runs KeyTap against a simulated keyboard and a test scheduler. inject returns the verdict at
 * once, while the panel, tutorial and layout-mode work the tap queues happens only when the
 * scheduler runs; delivered() lists the events that got through to applications. The started
 * fixture covers opening and walking the panel, layout mode, the tutorial and switching masks at
 * run time. The plain fixture covers starting itself: one tap for repeated starts and a retry
 * every three seconds while the tap cannot be created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "arch/TestScheduler.h"
#include "keyboard/tap/KeyTap.h"
#include "keyboard/tap/RecordingTutorial.h"
#include "keyboard/tap/RecordingWorkingGroupPanel.h"
#include "platform/sim/SimKeyEventTap.h"

namespace tilora {
namespace {

// Option opens the panel and Control a group; Command and Option once the
// working group takes over Command-Tab.
constexpr WorkingGroupMasks kOptionAndControl{EventFlags::option, EventFlags::control};
constexpr WorkingGroupMasks kCommandAndOption{EventFlags::command, EventFlags::option};

using Calls = std::vector<std::string>;
using Keys = std::vector<std::pair<GuideKeyCode, std::uint64_t>>;

constexpr std::uint64_t kOption = EventFlags::option;
constexpr std::uint64_t kCommand = EventFlags::command;
constexpr std::uint64_t kShift = EventFlags::shift;

// All three Option events share one key code; kOptionUp carries no flags, which the logic reads as
// the panel's modifier released.
const KeyEvent kOptionDown{KeyEventType::flagsChanged, 58, kOption};
const KeyEvent kOptionUp{KeyEventType::flagsChanged, 58, 0};
const KeyEvent kOptionTab{KeyEventType::keyDown, 48, kOption};
const KeyEvent kOptionA{KeyEventType::keyDown, 0, kOption};

// The tap on the simulated keyboard, with a recording panel and tutorial and
// the layout-mode keys collected.
class KeyTapTest : public testing::Test {
 protected:
  // Bundles the keyboard, panel and tutorial with a sink that appends each layout-mode key and its
  // flags to guideKeys.
  KeyTap::Links links() {
    return {keyboard, panel, tutorial,
            [this](GuideKeyCode key, std::uint64_t flags) { guideKeys.emplace_back(key, flags); }};
  }

  TestScheduler scheduler;
  SimKeyEventTap keyboard;
  RecordingWorkingGroupPanel panel;
  RecordingTutorial tutorial;
  Keys guideKeys;
  // Declared last because members are built in declaration order, and the links and scheduler the
  // tap is handed must already exist.
  KeyTap tap{links(), kOptionAndControl, true, scheduler};
};

class StartedKeyTapTest : public KeyTapTest {
 protected:
  void SetUp() override { tap.start(); }
};

TEST_F(StartedKeyTapTest, OptionTabIsSwallowedAndOpensThePanelOnTheNextTurn) {
  keyboard.inject(kOptionDown);
  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::swallow);
  // Swallowed at once, yet nothing is shown: the panel work waits for the scheduler.
  EXPECT_TRUE(panel.calls().empty());

  scheduler.runUntilIdle();

  EXPECT_EQ(panel.calls(), Calls{"showPanel(all)"});
  // The swallowed Tab never reaches applications; only the modifier change does.
  EXPECT_EQ(keyboard.delivered(), std::vector<KeyEvent>{kOptionDown});
}

TEST_F(StartedKeyTapTest, OptionLetterReachesTheFrontmostApplication) {
  keyboard.inject(kOptionDown);
  EXPECT_EQ(keyboard.inject(kOptionA), TapVerdict::pass);
  scheduler.runUntilIdle();

  EXPECT_TRUE(panel.calls().empty());
  EXPECT_EQ(keyboard.delivered(), (std::vector<KeyEvent>{kOptionDown, kOptionA}));
}

TEST_F(StartedKeyTapTest, ReleasingOptionOnTheShownPanelRaisesTheSelection) {
  keyboard.inject(kOptionDown);
  keyboard.inject(kOptionTab);
  scheduler.runUntilIdle();

  // Swallowed because the panel is now shown; the queued release hides it and raises the chosen
  // window.
  EXPECT_EQ(keyboard.inject(kOptionUp), TapVerdict::swallow);
  scheduler.runUntilIdle();

  EXPECT_EQ(panel.calls(), (Calls{"showPanel(all)", "hidePanel", "raiseSelectedWindow"}));
  EXPECT_FALSE(panel.isShow());
  EXPECT_EQ(keyboard.delivered(), std::vector<KeyEvent>{kOptionDown});
}

// Option released before the main queue has shown the panel: the release is
// passed, yet the Tab still opens the panel and the release then closes it.
TEST_F(StartedKeyTapTest, QuickOptionTabStillSwitchesWindows) {
  keyboard.inject(kOptionDown);
  keyboard.inject(kOptionTab);
  // The work queued by the Tab and by the release runs in injection order, so the show still
  // precedes the hide.
  EXPECT_EQ(keyboard.inject(kOptionUp), TapVerdict::pass);

  scheduler.runUntilIdle();

  EXPECT_EQ(panel.calls(), (Calls{"showPanel(all)", "hidePanel", "raiseSelectedWindow"}));
}

TEST_F(StartedKeyTapTest, WalksTheShownPanelWithOptionHeld) {
  keyboard.inject(kOptionDown);
  keyboard.inject(kOptionTab);
  scheduler.runUntilIdle();
  // Drops the showPanel call so only the walking calls are compared.
  panel.clearCalls();

  for (std::uint16_t key : {48, 124, 125, 0}) {
    keyboard.inject({KeyEventType::keyDown, key, kOption});
  }
  scheduler.runUntilIdle();
  // Shift joins Option, which stays held, so this change is not a release and the panel stays up.
  keyboard.inject({KeyEventType::flagsChanged, 56, kOption | kShift});
  EXPECT_EQ(keyboard.inject({KeyEventType::keyDown, 48, kOption | kShift}), TapVerdict::swallow);
  scheduler.runUntilIdle();

  EXPECT_EQ(panel.calls(), (Calls{"increaseWindowIndex", "increaseWindowIndex",
                                  "increaseGroupIndex", "increaseGroupIndex"}));
  const std::vector<KeyEvent> delivered = keyboard.delivered();
  // The letter among the walked keys is passed through exactly once.
  EXPECT_EQ(std::count(delivered.begin(), delivered.end(), kOptionA), 1);
}

TEST_F(StartedKeyTapTest, GuideShownSwallowsEveryKeyAndOnlyItsKeysReachLayoutMode) {
  // Turns layout mode on directly in the logic, without the hotkey.
  tap.logic().setGuideIsShow(true);
  const std::vector<KeyEvent> keys = {{KeyEventType::keyDown, 123, 0},
                                      {KeyEventType::keyDown, 0, 0},
                                      {KeyEventType::keyDown, 36, kShift}};
  for (const KeyEvent& key : keys) EXPECT_EQ(keyboard.inject(key), TapVerdict::swallow);

  scheduler.runUntilIdle();

  // The letter is swallowed but has no guide key, so only two keys reach the sink, each with its
  // flags.
  EXPECT_EQ(guideKeys, (Keys{{GuideKeyCode::left, 0}, {GuideKeyCode::enter, kShift}}));
  EXPECT_TRUE(keyboard.delivered().empty());
}

TEST_F(StartedKeyTapTest, TutorialTakesEveryKeyAndReceivesItsOwn) {
  tutorial.setTakingKeys(true);
  tap.logic().setGuideIsShow(true);
  keyboard.inject(kOptionDown);

  EXPECT_EQ(keyboard.inject(kOptionA), TapVerdict::swallow);
  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::swallow);
  scheduler.runUntilIdle();

  // Both keys are swallowed for the tutorial, but only Tab has a guide key, so the letter is not
  // recorded; neither the panel nor layout mode sees either key.
  EXPECT_EQ(tutorial.keys(), (Keys{{GuideKeyCode::tab, kOption}}));
  EXPECT_TRUE(panel.calls().empty());
  EXPECT_TRUE(guideKeys.empty());
}

TEST_F(StartedKeyTapTest, DisabledWorkingGroupPassesOptionTab) {
  tap.logic().setWorkingGroupEnabled(false);
  keyboard.inject(kOptionDown);

  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::pass);
  scheduler.runUntilIdle();

  EXPECT_TRUE(panel.calls().empty());
  EXPECT_EQ(keyboard.delivered(), (std::vector<KeyEvent>{kOptionDown, kOptionTab}));
}

TEST_F(StartedKeyTapTest, CommandTabMasksTakeOverCommandTab) {
  // With these masks Option is the digits' modifier, so Option-Tab passes and Option with a digit
  // opens that single group.
  tap.logic().setMasks(kCommandAndOption);

  keyboard.inject(kOptionDown);
  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::pass);
  EXPECT_EQ(keyboard.inject({KeyEventType::keyDown, 19, kOption}), TapVerdict::swallow);
  scheduler.runUntilIdle();
  EXPECT_EQ(panel.calls(), Calls{"showPanel(single, 1)"});

  keyboard.inject(kOptionUp);
  // Command alone is now held, and Command-Tab opens the whole panel.
  keyboard.inject({KeyEventType::flagsChanged, 55, kCommand});
  EXPECT_EQ(keyboard.inject({KeyEventType::keyDown, 48, kCommand}), TapVerdict::swallow);
  scheduler.runUntilIdle();
  EXPECT_EQ(panel.calls(),
            (Calls{"showPanel(single, 1)", "hidePanel", "raiseSelectedWindow", "showPanel(all)"}));
}

TEST_F(KeyTapTest, StartingTwiceMakesOneTap) {
  tap.start();
  tap.start();

  EXPECT_TRUE(tap.isRunning());
  EXPECT_EQ(keyboard.startCount(), 1);
  EXPECT_EQ(keyboard.runningTaps(), 1);
}

TEST_F(KeyTapTest, RetriesEveryThreeSecondsUntilTheTapIsCreated) {
  keyboard.setAvailable(false);
  tap.start();
  EXPECT_FALSE(tap.isRunning());

  // The first try happens at start and the retry is due at exactly 3 s, so 2.9 s shows one try and
  // 0.1 s more shows a second.
  scheduler.advance(2.9);
  EXPECT_EQ(keyboard.startCount(), 1);
  scheduler.advance(0.1);
  EXPECT_EQ(keyboard.startCount(), 2);

  keyboard.setAvailable(true);
  // The third try at 6 s succeeds; no further tries follow over the next 30 s.
  scheduler.advance(3);
  EXPECT_TRUE(tap.isRunning());
  scheduler.advance(30);
  EXPECT_EQ(keyboard.startCount(), 3);
  EXPECT_EQ(keyboard.runningTaps(), 1);
}

TEST_F(KeyTapTest, StartWhileARetryWaitsKeepsOneRetry) {
  keyboard.setAvailable(false);
  tap.start();
  tap.start();

  scheduler.advance(3);

  // Each start tries once and the single retry at 3 s tries a third time; since that fails too,
  // exactly one retry is queued again.
  EXPECT_EQ(keyboard.startCount(), 3);
  EXPECT_EQ(scheduler.pendingCount(), 1u);
}

TEST_F(KeyTapTest, KeysBeforeTheTapRunsAreNotSeen) {
  keyboard.setAvailable(false);
  tap.start();

  // No tap runs yet, so the keyboard passes the key and nothing is queued.
  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::pass);
  scheduler.runUntilIdle();

  EXPECT_TRUE(panel.calls().empty());
}

}  // namespace
}  // namespace tilora
