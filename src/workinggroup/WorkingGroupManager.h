#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arch/Scheduler.h"
#include "arch/Store.h"
#include "keyboard/WorkingGroupLink.h"
#include "keyboard/WorkingGroupMembership.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "layout/Desktop.h"
#include "layout/ScreenFrames.h"
#include "platform/MouseMonitor.h"
#include "store/AppCatalogue.h"
#include "store/Settings.h"
#include "store/WorkingGroupClient.h"
#include "workinggroup/WorkingGroupAction.h"
#include "workinggroup/WorkingGroupEnvironment.h"
#include "workinggroup/WorkingGroupPanelView.h"
#include "workinggroup/WorkingGroupState.h"

namespace tilora {

// Owns the working group: its store and the switching panel's window. Window
// events, layout mode and the key tap reach the store through it; the panel
// draws its state. Created once and kept for the life of the process. Main
// thread only, except `isShow`, which the key tap reads on its own thread.
class WorkingGroupManager : public WorkingGroupLink,
                            public WorkingGroupMembership,
                            public WorkingGroupPanelLink {
 public:
  using WorkingGroupStore = Store<WorkingGroupState, WorkingGroupAction, WorkingGroupEnvironment>;

  // What the working group reaches outside itself; every reference outlives
  // the manager.
  struct Links {
    Scheduler& mainQueue;
    WorkingGroupClient workingGroupClient;
    Desktop& desktop;
    // Holds "userGroupMaxCount".
    Settings& settings;
    MouseMonitor& mouse;
    // What the panel draws application names, icons and the add menu from.
    const AppCatalogue& catalogue;
    // Window identities, most recently activated first.
    std::function<std::vector<Uuid>()> recentWindowIds;
    // The program's own bundle identifier.
    std::optional<std::string> ownBundleId;
    // The layout store's front-most window; null when there is none.
    std::function<WindowRef()> frontmostWindow;
    WorkingGroupPanelView::Factory makePanel;
  };

  // Ten numbered groups and the trailing group.
  static constexpr int maxGroupCount = WorkingGroupState::maxGroupCount;
  // Seconds the panel takes to fade in when it appears.
  static constexpr double kFadeInDuration = 0.1;

  explicit WorkingGroupManager(Links links);
  WorkingGroupManager(const WorkingGroupManager&) = delete;
  WorkingGroupManager& operator=(const WorkingGroupManager&) = delete;

  // Start-up, before window observation starts: makes the panel's window,
  // which is kept up to date while hidden, and loads the stored records.
  void startWorkingGroup();

  // The panel.
  bool isShow() const override { return isShow_.load(); }
  std::optional<int> singleGroupIndex() const override { return state().singleGroupIndex; }
  void showPanel(bool singleGroup, std::optional<int> group) override;
  void hidePanel() override;
  // Runs after every hiding of the panel, also one the panel asks for itself
  // (a click on a window tile), so that the keyboard is let go of. Set once
  // the owner that holds the keyboard exists.
  void setPanelHidden(std::function<void()> hidden) { panelHidden_ = std::move(hidden); }
  void raiseSelectedWindow() override;
  void increaseGroupIndex() override;
  void reduceGroupIndex() override;
  void increaseWindowIndex() override;
  void reduceWindowIndex() override;
  // Hovering may move the selection: the mouse moved since the panel opened.
  bool allowMouseActive() const { return allowMouseActive_; }
  // A window tile appeared on the panel: watch for the first mouse movement,
  // which allows hovering to select. At most one such watch is kept.
  void installMouseMovedMonitor();
  // Whether the panel's window exists (it does from startWorkingGroup on).
  bool hasPanel() const { return panel_ != nullptr; }

  // Window events.
  void windowCreated(const WindowRef& window) override;
  void windowDestory(const Uuid& identity) override;
  void windowTitleChanged(const WindowRef& window) override;
  void resortWorkingGroupWindows() override;
  std::optional<std::int32_t> groupIndexOf(const Uuid& identity) const override;

  // Layout mode.
  void addToGroup(const WindowRef& window, std::int32_t group) override;
  void removeFromGroup(const Uuid& identity) override;

  // The panel and the settings pane send their own actions and read the state.
  void send(WorkingGroupAction action) { store_.send(std::move(action)); }
  const WorkingGroupState& state() const { return store_.state(); }

 private:
  WorkingGroupEnvironment environment(Links& links);
  void createPanel();
  WorkingGroupPanelView::Links panelLinks();
  // Width the selected row scrolls within: the panel's own, once it exists.
  std::optional<double> rowWidth() const;
  // The main screen's visible frame; zero when there is no main screen.
  Rect panelFrame() const;
  void mouseMoved();

  Desktop& desktop_;
  ScreenFrames frames_;
  MouseMonitor& mouse_;
  const AppCatalogue& catalogue_;
  WorkingGroupPanelView::Factory makePanel_;
  std::unique_ptr<WorkingGroupPanelView> panel_;
  std::function<void()> panelHidden_;
  bool allowMouseActive_ = false;
  std::optional<MouseMonitorId> mouseMovedMonitor_;
  // Written on the main thread, read by the key tap's thread.
  std::atomic<bool> isShow_{false};
  WorkingGroupStore store_;
};

}  // namespace tilora
