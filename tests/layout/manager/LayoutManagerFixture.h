#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowEventDispatch.h"
#include "layout/LayoutGuideLink.h"
#include "layout/LayoutManager.h"
#include "layout/RuleCells.h"
#include "store/LayoutMirror.h"
#include "support/BlankDoubles.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/SimDeskFixture.h"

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
// desktop whose window events reach it through the real window event dispatch
// (with no working group). One 1920 × 1080 screen, the main screen, with a
// 40-point bar at the top; events reach the manager when the test settles the
// main queue.
class LayoutManagerFixture : public SimDeskFixture {
 protected:
  static inline const std::string kOwnBundle = "org.tilora.Tilora";
  static inline const Rect kVisible{0, 40, 1920, 1040};

  // Started as the program starts them: the layout store, then observation.
  LayoutManagerFixture() {
    primary = addMainScreen({0, 0, 1920, 1080}, kVisible);
    manager.setUp(data);
    dispatch.startWindowObservation();
    settle();
  }

  SimDesktop::WindowPtr open(const SimDesktop::ApplicationPtr& app, const std::string& title,
                             Rect frame, WindowOptions options = {}) {
    auto window = sim.openWindow(app, title, frame, options);
    settle();
    return window;
  }

  // "Layout all": every valid known window, decided again at the user's request.
  void layoutAll() {
    dispatch.layoutAllWindows();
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

  RecordingGuide guide;
  bool autoLayoutDisabled = false;
  LayoutManager manager{environment(), kOwnBundle, scheduler};
  NoWorkingGroup noWorkingGroup;
  IgnoredGuideGroup noGuideGroup;
  WindowEventDispatch dispatch{
      desktop,
      sim.trust(),
      sim.observation(),
      {[this](LayoutManagerAction action) { manager.send(std::move(action)); }, noWorkingGroup,
       noGuideGroup},
      [] {}};
  std::shared_ptr<SimScreen> primary;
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
