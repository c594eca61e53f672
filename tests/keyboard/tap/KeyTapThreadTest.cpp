#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "arch/TestScheduler.h"
#include "keyboard/tap/KeyTap.h"
#include "keyboard/tap/RecordingTutorial.h"
#include "keyboard/tap/RecordingWorkingGroupPanel.h"
#include "platform/sim/SimKeyEventTap.h"

namespace tilora {
namespace {

constexpr std::uint64_t kOption = EventFlags::option;
const KeyEvent kOptionDown{KeyEventType::flagsChanged, 58, kOption};
const KeyEvent kOptionUp{KeyEventType::flagsChanged, 58, 0};
const KeyEvent kOptionTab{KeyEventType::keyDown, 48, kOption};
const KeyEvent kOptionA{KeyEventType::keyDown, 0, kOption};

// The keyboard types on a thread of its own while the main thread changes the
// settings the tap reads and runs the work it queues, as it does in the program.
TEST(KeyTapThreadTest, DecidesOnItsOwnThreadWhileTheMainThreadChangesItsFlags) {
  TestScheduler scheduler;
  SimKeyEventTap keyboard;
  RecordingWorkingGroupPanel panel;
  RecordingTutorial tutorial;
  std::atomic<int> guideKeys{0};
  KeyTap tap({keyboard, panel, tutorial, [&](GuideKeyCode, std::uint64_t) { ++guideKeys; }},
             WorkingGroupMasks::forCommandTab(false), true, scheduler);
  tap.start();

  constexpr int kRounds = 1000;
  std::atomic<bool> typing{true};
  std::vector<TapVerdict> letterVerdicts;
  std::thread typist([&] {
    for (int i = 0; i < kRounds; ++i) {
      keyboard.inject(kOptionDown);
      keyboard.inject(kOptionTab);
      letterVerdicts.push_back(keyboard.inject(kOptionA));
      keyboard.inject(kOptionUp);
    }
    typing.store(false);
  });

  for (int turn = 0; typing.load(); ++turn) {
    tap.logic().updateMasks(turn % 3 == 0);
    tap.logic().setWorkingGroupEnabled(turn % 5 != 0);
    scheduler.runUntilIdle();
  }
  typist.join();
  scheduler.runUntilIdle();

  // Letters are no working-group keys and layout mode was never on.
  EXPECT_TRUE(std::all_of(letterVerdicts.begin(), letterVerdicts.end(),
                          [](TapVerdict v) { return v == TapVerdict::pass; }));
  EXPECT_EQ(guideKeys.load(), 0);

  // Settled again, the tap keeps working.
  tap.logic().updateMasks(false);
  tap.logic().setWorkingGroupEnabled(true);
  keyboard.inject(kOptionUp);
  scheduler.runUntilIdle();
  EXPECT_FALSE(panel.isShow());
  keyboard.inject(kOptionDown);
  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::swallow);
  scheduler.runUntilIdle();
  EXPECT_TRUE(panel.isShow());
}

}  // namespace
}  // namespace tilora
