/*
 * Checks that ClosableKeyTap, over a tap that only holds its callback, stops calling that callback
 * once closed and lets keys pass instead.
 */
#include "platform/ClosableKeyTap.h"

#include <gtest/gtest.h>

namespace tilora {
namespace {

// Keeps the callback it is started with, as a tap's thread would.
class HeldTap : public KeyEventTap {
 public:
  // Keeps the callback so the test can feed it events directly with deliver().
  bool start(Callback callback) override {
    callback_ = std::move(callback);
    return true;
  }
  std::uint64_t currentModifierFlags() const override { return 0; }

  TapVerdict deliver(const KeyEvent& event) { return callback_(event); }

 private:
  Callback callback_;
};

TEST(ClosableKeyTapTest, AfterCloseKeysPassWithoutReachingTheCallback) {
  ClosableKeyTap<HeldTap> tap;
  int handled = 0;
  ASSERT_TRUE(tap.start([&](const KeyEvent&) {
    ++handled;
    return TapVerdict::swallow;
  }));
  const KeyEvent key{.type = KeyEventType::keyDown, .keyCode = 0};

  EXPECT_EQ(tap.deliver(key), TapVerdict::swallow);
  tap.close();
  // After close() the verdict is pass, and the counter shows the callback ran only for the first
  // key.
  EXPECT_EQ(tap.deliver(key), TapVerdict::pass);
  EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace tilora
