#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "layout/Desktop.h"
#include "layout/LayoutGuideLink.h"
#include "layout/LayoutManager.h"
#include "layout/RuleCells.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimObservationState.h"
#include "store/CoreDataUtils.h"
#include "store/LayoutMirror.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/TempDir.h"

namespace tilora {

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace testing {

// A layout guide that can be put on screen and remembers where it was asked to go.
class RecordingGuide : public LayoutGuideLink {
 public:
  struct Shown {
    Rect screen;
    Rect window;
  };

  bool guideIsShow() const override { return isShown; }
  void showGuide(Rect screenApplicationFrame, Rect windowFrameInScreen) override {
    shown.push_back({screenApplicationFrame, windowFrameInScreen});
  }

  bool isShown = false;
  std::vector<Shown> shown;
};

// A layout manager with live clients on a real store file, on a simulated
// desktop whose window events are forwarded to it as the window event dispatch
// does. One 1920 × 1080 screen with a 40-point bar at the top; events reach the
// manager when the test settles the main queue.
class LayoutManagerFixture : public ::testing::Test {
 protected:
  static inline const std::string kOwnBundle = "org.tilora.Tilora";
  static inline const Rect kVisible{0, 40, 1920, 1040};

  LayoutManagerFixture() {
    primary = sim.addScreen({.frame = {0, 0, 1920, 1080},
                             .visibleFrame = kVisible,
                             .name = "Built-in Display",
                             .displayNumber = 1});
    sim.subscribe(forwardingHandlers());
    manager.setUp(data);
    settle();
  }

  void settle() { scheduler.runUntilIdle(); }

  SimDesktop::WindowPtr open(const SimDesktop::ApplicationPtr& app, const std::string& title,
                             Rect frame, WindowOptions options = {}) {
    auto window = sim.openWindow(app, title, frame, options);
    settle();
    return window;
  }

  // "Layout all": every valid known window, decided again at the user's request.
  void layoutAll() {
    for (const auto& window : sim.knownWindows()) {
      if (window->isValid()) manager.send(LayoutAction::WindowCreated{window, false});
    }
    settle();
  }

  // A rule on a grid of `columns` × `rows` with the cells of `cells` selected,
  // row by row from the top-left.
  RecordId addRule(std::int32_t mode, int columns, int rows, const std::vector<bool>& cells,
                   std::string monitors = "") {
    RecordId id = data.container().insert(Rule{.column = columns - 1,
                                               .mode = mode,
                                               .monitors = std::move(monitors),
                                               .row = rows - 1,
                                               .value = encodeCells(cells, rows, columns)});
    data.save();
    settle();
    return id;
  }

  void setApp(const std::string& bundle, std::optional<RecordId> rule, bool mainOnly = false,
              bool deactivated = false) {
    data.container().insert(RuledApp{
        .bundleID = bundle, .deactivated = deactivated, .mainOnly = mainOnly, .rule = rule});
    data.save();
    settle();
  }

  std::vector<LayoutMirror> recordsOf(const std::string& bundle) {
    std::vector<LayoutMirror> records;
    for (const auto& stored : data.container().fetchAll<Layout>()) {
      if (stored.value.bundleID == bundle)
        records.push_back(LayoutMirror::from(stored.id, stored.value));
    }
    return records;
  }

  // Remembers a frame as an earlier session would have, in fractions of the
  // visible frame of the screen named `monitors`.
  RecordId remember(const std::string& bundle, const std::string& title, Rect fractions,
                    const std::string& monitors) {
    RecordId id = data.container().insert(Layout{.bundleID = bundle,
                                                 .h = fractions.height,
                                                 .index = 1,
                                                 .monitors = monitors,
                                                 .w = fractions.width,
                                                 .windowTitles = title,
                                                 .x = fractions.x,
                                                 .y = fractions.y});
    data.save();
    return id;
  }

  std::string identityOf(const std::shared_ptr<SimScreen>& screen) const {
    return screen->native()->displayUuid;
  }

  LayoutManagerEnvironment environment() {
    return liveLayoutEnvironment(data, scheduler, desktop, guide,
                                 [this] { return autoLayoutDisabled; });
  }

  TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Desktop desktop{sim.screenServices(), sim.frames(), scheduler,
                  std::make_shared<SimObservationState>(sim)};
  RecordingGuide guide;
  bool autoLayoutDisabled = false;
  LayoutManager manager{environment(), kOwnBundle, scheduler};
  std::shared_ptr<SimScreen> primary;

 private:
  ObservationHandlers forwardingHandlers() {
    ObservationHandlers handlers;
    handlers.windowCreated = [this](bool, const WindowRef& window) {
      manager.send(LayoutAction::WindowCreated{window});
    };
    handlers.windowFrameChanged = [this](bool, const WindowRef& window, Rect, Rect) {
      manager.send(LayoutAction::WindowFrameChanged{window});
    };
    handlers.windowDestroyed = [this](bool, const WindowRef& window) {
      manager.send(LayoutAction::WindowDestroyed{window});
    };
    handlers.windowTitleChanged = [this](const WindowRef& window) {
      manager.send(LayoutAction::WindowTitleChanged{window});
    };
    return handlers;
  }
};

// `fractions` of `visible`, to whole points as the layout store applies them.
inline Rect placedIn(Rect visible, Rect fractions) {
  return {std::round(visible.x + visible.width * fractions.x),
          std::round(visible.y + visible.height * fractions.y),
          std::round(visible.width * fractions.width),
          std::round(visible.height * fractions.height)};
}

}  // namespace testing
}  // namespace tilora
