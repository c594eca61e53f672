/*
 * Tests the simulated key event tap. start() installs a callback when the tap is available, and
 * inject() runs each event synchronously through every running callback on the calling thread and
 * returns the resulting verdict. Events that are not swallowed are appended to delivered(), which
 * stands for what the frontmost application receives. inject() also updates the held modifier
 * flags, and callbacks can read them through currentModifierFlags() while they run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/sim/SimKeyEventTap.h"

namespace tilora {
namespace {

constexpr KeyEvent kTab{KeyEventType::keyDown, 48, EventFlags::option};
constexpr KeyEvent kLetterA{KeyEventType::keyDown, 0, EventFlags::option};
constexpr KeyEvent kOptionUp{KeyEventType::flagsChanged, 58, 0};

TEST(SimKeyEventTapTest, PassedEventsReachTheFrontmostApplicationUntouched) {
  SimKeyEventTap tap;
  std::vector<KeyEvent> seen;
  ASSERT_TRUE(tap.start([&](const KeyEvent& e) {
    seen.push_back(e);
    // Only key code 48 is swallowed, so kTab is kept out of delivered() while the other two events
    // pass through.
    return e.keyCode == 48 ? TapVerdict::swallow : TapVerdict::pass;
  }));

  EXPECT_EQ(tap.inject(kTab), TapVerdict::swallow);
  EXPECT_EQ(tap.inject(kLetterA), TapVerdict::pass);
  EXPECT_EQ(tap.inject(kOptionUp), TapVerdict::pass);

  EXPECT_EQ(seen, (std::vector<KeyEvent>{kTab, kLetterA, kOptionUp}));
  EXPECT_EQ(tap.delivered(), (std::vector<KeyEvent>{kLetterA, kOptionUp}));
}

TEST(SimKeyEventTapTest, WithoutATapEveryEventIsDelivered) {
  SimKeyEventTap tap;
  // With no callback started, inject() passes the event and records it as delivered.
  EXPECT_EQ(tap.inject(kTab), TapVerdict::pass);
  EXPECT_EQ(tap.delivered(), (std::vector<KeyEvent>{kTab}));
}

TEST(SimKeyEventTapTest, UnavailableTapCannotStart) {
  SimKeyEventTap tap;
  tap.setAvailable(false);
  int calls = 0;
  auto callback = [&](const KeyEvent&) {
    ++calls;
    return TapVerdict::swallow;
  };

  // A failed start still counts toward startCount but adds no running tap, so the first inject
  // passes without calling the callback. That gives startCount 2, runningTaps 1 and calls 1.
  EXPECT_FALSE(tap.start(callback));
  EXPECT_EQ(tap.inject(kTab), TapVerdict::pass);
  tap.setAvailable(true);
  EXPECT_TRUE(tap.start(callback));
  EXPECT_EQ(tap.inject(kTab), TapVerdict::swallow);

  EXPECT_EQ(tap.startCount(), 2);
  EXPECT_EQ(tap.runningTaps(), 1);
  EXPECT_EQ(calls, 1);
}

TEST(SimKeyEventTapTest, EachStartAddsATapThatSeesEveryEvent) {
  SimKeyEventTap tap;
  int calls = 0;
  auto callback = [&](const KeyEvent&) {
    ++calls;
    return TapVerdict::pass;
  };
  tap.start(callback);
  tap.start(callback);

  tap.inject(kLetterA);

  // Starting twice with the same callback gives two taps, and each one is called once per injected
  // event.
  EXPECT_EQ(tap.runningTaps(), 2);
  EXPECT_EQ(calls, 2);
}

TEST(SimKeyEventTapTest, InjectedEventsSetTheHeldModifiers) {
  SimKeyEventTap tap;
  std::uint64_t heldDuringCallback = 0;
  tap.start([&](const KeyEvent&) {
    heldDuringCallback = tap.currentModifierFlags();
    return TapVerdict::pass;
  });

  // The flags are already updated when the callback runs. kOptionUp then carries flags 0 and
  // clears them, and setModifierFlags sets them directly without any event.
  tap.inject({KeyEventType::flagsChanged, 56, EventFlags::shift | EventFlags::option});
  EXPECT_EQ(heldDuringCallback, EventFlags::shift | EventFlags::option);
  tap.inject(kOptionUp);
  EXPECT_EQ(tap.currentModifierFlags(), 0u);
  tap.setModifierFlags(EventFlags::command);
  EXPECT_EQ(tap.currentModifierFlags(), EventFlags::command);
}

TEST(SimKeyEventTapTest, CallbackRunsOnTheInjectingThread) {
  SimKeyEventTap tap;
  std::thread::id callbackThread;
  tap.start([&](const KeyEvent&) {
    callbackThread = std::this_thread::get_id();
    return TapVerdict::pass;
  });

  std::thread tapThread([&] { tap.inject(kLetterA); });
  // The id is read before join(), because a joined std::thread no longer reports the id of the
  // thread it ran.
  const auto tapThreadId = tapThread.get_id();
  tapThread.join();

  EXPECT_EQ(callbackThread, tapThreadId);
}

}  // namespace
}  // namespace tilora
