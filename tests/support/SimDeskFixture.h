#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/WindowEventDispatch.h"
#include "arch/TestScheduler.h"
#include "layout/Desktop.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "store/CoreDataUtils.h"
#include "store/Settings.h"
#include "support/TempDir.h"

namespace tilora::testing {

// A simulated desktop with a real store file in a fresh folder and settings
// in memory. Applications are launched the first time a test names them; new
// windows open at `windowFrame`. Work queued on the main queue runs when the
// test settles it.
class SimDeskFixture : public ::testing::Test {
 protected:
  explicit SimDeskFixture(Rect windowFrame = {100, 100, 800, 600}) : windowFrame_(windowFrame) {}

  // Adds the built-in display and makes it the main screen.
  std::shared_ptr<SimScreen> addMainScreen(Rect frame, Rect visibleFrame) {
    auto screen = sim.addScreen({.frame = frame,
                                 .visibleFrame = visibleFrame,
                                 .name = "Built-in Display",
                                 .displayNumber = 1});
    sim.setMainScreen(screen->nativeScreen());
    return screen;
  }

  void settle() { scheduler.runUntilIdle(); }

  SimDesktop::ApplicationPtr app(const std::string& bundle) {
    auto& running = apps_[bundle];
    if (!running) running = sim.launchApplication(bundle);
    return running;
  }
  SimDesktop::WindowPtr open(const std::string& bundle, const std::string& title) {
    auto window = sim.openWindow(app(bundle), title, windowFrame_);
    settle();
    return window;
  }
  // Makes the window front-most and lets the recently used order follow.
  void focus(const SimDesktop::WindowPtr& window) {
    sim.focus(window);
    scheduler.advance(WindowEventDispatch::kRecentWindowDebounce);
  }

  TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Desktop desktop{sim.screenServices(), sim.frames(), scheduler, nullptr};
  MemoryUserDefaults defaults;
  Settings settings{defaults};

 private:
  Rect windowFrame_;
  std::map<std::string, SimDesktop::ApplicationPtr> apps_;
};

}  // namespace tilora::testing
