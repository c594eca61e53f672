#include "layout/ScreenFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "x11/support/OpenboxSuite.h"

namespace tilora {
namespace {

// The layout engine's view of screens and windows over the X11 backend, on
// Openbox with two monitors side by side.
class X11ScreenFramesTest : public testing::OpenboxSuiteOn<testing::SideBySideMonitors> {
 protected:
  void SetUp() override {
    OpenboxSuiteOn::SetUp();
    layoutDesktop.observation = state;
  }

  Desktop layoutDesktop{*desktop.screens, *desktop.frames, desktop.mainQueue, nullptr};
  ScreenFrames frames{layoutDesktop};
};

// An xterm with 681 of its 710 pixels on R was laid out on L, the monitor of
// its top-left corner.
TEST_F(X11ScreenFramesTest, AWindowBelongsToTheMonitorHoldingMostOfIt) {
  auto window = open("term", "class=xterm,XTerm pid=4700 title=Terminal");
  ASSERT_TRUE(window);
  const Rect mostlyOnR{1600 - 29, 100, 710, 400};
  ASSERT_TRUE(desktop.frames->setFrame(*window, mostlyOnR));
  ASSERT_TRUE(desktop.waitUntil([&] { return window->frame() == mostlyOnR; }))
      << window->frame().x << "," << window->frame().y << " " << window->frame().width << "x"
      << window->frame().height;

  const auto screen = frames.screenOfWindow(*window);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->nativeScreen(), desktop.screens->screens().at(1).id);
  EXPECT_EQ(frames.windowScreenVisibleFrame(*window), (Rect{1600, 0, 960, 600}));
}

// Raising the second window of an application that is not in front made its
// first window flash: the application was activated with its own main window,
// and the wanted one only a moment later.
TEST_F(X11ScreenFramesTest, RaisingAWindowActivatesThatWindowAlone) {
  auto first = open("first", "class=notes,Notes pid=4800 title=First");
  auto second = open("second", "class=notes,Notes pid=4800 title=Second");
  auto other = open("other", "class=shell,Shell pid=4900 title=Other");
  ASSERT_TRUE(first && second && other);
  ASSERT_TRUE(desktop.frames->setMain(*first));
  ASSERT_TRUE(desktop.waitUntil([&] { return first->application()->mainWindow() == first; }));
  ASSERT_TRUE(desktop.frames->setMain(*other));
  ASSERT_TRUE(
      desktop.waitUntil([&] { return state->frontmostApplication() == other->application(); }));

  // Every window that came to the front (focus passes through none in between).
  std::vector<std::string> active;
  ObservationHandlers handlers;
  const auto note = [&] {
    const auto application = state->frontmostApplication();
    if (const auto main = application ? application->mainWindow() : nullptr) {
      active.push_back(main->title());
    }
  };
  handlers.frontmostApplicationChanged = note;
  handlers.mainWindowChanged = [&](const ApplicationRef&) { note(); };
  state->subscribe(handlers);

  EXPECT_TRUE(frames.raiseWindow(second));
  ASSERT_TRUE(desktop.waitUntil([&] {
    // Time passes on the main queue as it would in the program.
    desktop.mainQueue.advance(0.01);
    return state->frontmostApplication() == second->application() &&
           second->application()->mainWindow() == second;
  }));
  desktop.settle();
  EXPECT_FALSE(active.empty());
  EXPECT_TRUE(std::all_of(active.begin(), active.end(),
                          [](const std::string& title) { return title == "Second"; }))
      << "activated: " << ::testing::PrintToString(active);
}

}  // namespace
}  // namespace tilora
