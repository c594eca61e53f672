#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowEventDispatch.h"
#include "arch/TestScheduler.h"
#include "keyboard/WorkingGroupLink.h"
#include "keyboard/layoutmode/LayoutGuideManager.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "layout/NoLayoutGuide.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimMouseMonitor.h"
#include "store/CoreDataUtils.h"
#include "store/Settings.h"
#include "store/WorkingGroupClient.h"
#include "support/BlankDoubles.h"
#include "support/EffectResults.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/SimDeskFixture.h"
#include "support/TempDir.h"
#include "workinggroup/WorkingGroupManager.h"
#include "workinggroup/owner/RecordingPanelView.h"

namespace tilora::testing {

// The working group as the program runs it, on a simulated desktop: the owner
// with live records on a real store file and a recording panel window, the
// real layout store (the front-most window) and the real window event
// dispatch, which tells the layout guide's owner the front-most window's
// group. One 1920 × 1080 screen, the main screen, with a 40-point bar at
// the top. Work queued on the main queue runs when the test settles it.
class WorkingGroupOwnerFixture : public SimDeskFixture {
 protected:
  static inline const std::string kOwnBundle = "org.tilora.Tilora";
  static inline const std::string kEditor = "org.example.Editor";
  static inline const std::string kViewer = "org.example.Viewer";
  static inline const Rect kScreen{0, 0, 1920, 1080};
  static inline const Rect kVisible{0, 40, 1920, 1040};

  // `makePanel`: the panel's window; a recording one when none is given.
  explicit WorkingGroupOwnerFixture(WorkingGroupPanelView::Factory makePanel = {})
      : SimDeskFixture({200, 200, 800, 600}),
        makePanel_(makePanel ? std::move(makePanel) : RecordingPanelView::factory(panel)) {
    addMainScreen(kScreen, kVisible);
  }

  // The start-up sequence: the working group loads its records, then the
  // layout store, then window observation.
  void startUp() {
    manager.startWorkingGroup();
    layout.setUp(data);
    dispatch.startWindowObservation();
    settle();
  }

  // A record as an earlier run left it.
  void storeRecord(const std::string& bundle, std::int32_t group, const std::string& title) {
    data.container().insert(WorkingGroupWindow{bundle, group, title});
    data.save();
  }
  std::vector<WorkingGroupWindowMirror> storedRecords() {
    auto lists = effectResults(WorkingGroupClient::live(data, exactTextEquality).all());
    if (lists.empty()) return {};
    return lists.front();
  }

  const WorkingGroupState& state() const { return manager.state(); }
  std::vector<Uuid> group(int index) const { return state().groups.at(index); }
  // The window the panel's selection points at; none when it points at none.
  std::optional<Uuid> selectedWindow() const {
    const auto& s = state();
    const auto& members = s.groups.at(s.selectedGroupIndex);
    if (s.selectedWindowIndex < 0 || s.selectedWindowIndex >= static_cast<int>(members.size()))
      return std::nullopt;
    return members[s.selectedWindowIndex];
  }
  // The front-most application's main window, as the user sees it.
  std::optional<Uuid> frontmostWindow() const {
    auto front = sim.frontmostApplication();
    auto main = front ? front->mainWindow() : nullptr;
    if (!main) return std::nullopt;
    return main->identity();
  }

  WorkingGroupManager::Links managerLinks() {
    return {.mainQueue = scheduler,
            .workingGroupClient = WorkingGroupClient::live(data, exactTextEquality),
            .desktop = desktop,
            .settings = settings,
            .mouse = mouse,
            .catalogue = catalogue,
            .recentWindowIds = [this] { return dispatch.recentWindowIds(); },
            .ownBundleId = kOwnBundle,
            .frontmostWindow = [this] { return layout.state().frontmostWindow; },
            .makePanel = makePanel_};
  }

  LayoutManagerEnvironment layoutEnvironment() {
    return liveLayoutEnvironment(data, scheduler, desktop, noGuide, [] { return true; });
  }

  SimMouseMonitor mouse;
  AppCatalogue catalogue{sim.workspace(), sim.workspace()};
  std::shared_ptr<PanelLog> panel = std::make_shared<PanelLog>();
  WorkingGroupPanelView::Factory makePanel_;
  NoLayoutGuide noGuide;
  LayoutManager layout{layoutEnvironment(), kOwnBundle, scheduler};
  WorkingGroupManager manager{managerLinks()};
  LayoutGuideManager guide{
      [](LayoutGuideView::Intents) { return std::make_unique<BlankGuideView>(); }, scheduler};
  WindowEventDispatch dispatch{
      desktop,
      sim.trust(),
      sim.observation(),
      {[this](LayoutManagerAction action) { layout.send(std::move(action)); }, manager, guide},
      [] {}};
};

}  // namespace tilora::testing
