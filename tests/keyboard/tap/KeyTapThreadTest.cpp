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

// Option opens the panel and Control a group; Command and Option once the
// working group takes over Command-Tab.
constexpr WorkingGroupMasks kOptionAndControl{EventFlags::option, EventFlags::control};
constexpr WorkingGroupMasks kCommandAndOption{EventFlags::command, EventFlags::option};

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
             kOptionAndControl, true, scheduler);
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
    tap.logic().setMasks(turn % 3 == 0 ? kCommandAndOption : kOptionAndControl);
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
  tap.logic().setMasks(kOptionAndControl);
  tap.logic().setWorkingGroupEnabled(true);
  keyboard.inject(kOptionUp);
  scheduler.runUntilIdle();
  EXPECT_FALSE(panel.isShow());
  keyboard.inject(kOptionDown);
  EXPECT_EQ(keyboard.inject(kOptionTab), TapVerdict::swallow);
  scheduler.runUntilIdle();
  EXPECT_TRUE(panel.isShow());
}

// The two masks change as one: a reader on another thread never sees the
// panel's modifier of one setting with the digits' modifier of another.
TEST(KeyTapThreadTest, TheTwoMasksAreReadAsOneValue) {
  RecordingWorkingGroupPanel panel;
  RecordingTutorial tutorial;
  KeyTapLogic logic(panel, tutorial, kOptionAndControl, true);
  constexpr int kChanges = 200000;
  std::atomic<bool> changing{true};
  std::thread settings([&] {
    for (int i = 0; i < kChanges; ++i) {
      logic.setMasks(i % 2 == 0 ? kCommandAndOption : kOptionAndControl);
    }
    changing.store(false);
  });

  int mixed = 0;
  while (changing.load()) {
    const WorkingGroupMasks masks = logic.masks();
    if (masks != kOptionAndControl && masks != kCommandAndOption) ++mixed;
  }
  settings.join();

  EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace tilora
