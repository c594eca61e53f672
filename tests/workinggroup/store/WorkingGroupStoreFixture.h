#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowEventDispatch.h"
#include "arch/Store.h"
#include "arch/TestScheduler.h"
#include "keyboard/WorkingGroupLink.h"
#include "layout/Desktop.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "store/CoreDataUtils.h"
#include "store/Settings.h"
#include "store/WorkingGroupClient.h"
#include "support/BlankDoubles.h"
#include "support/EffectResults.h"
#include "support/SimDeskFixture.h"
#include "support/TempDir.h"
#include "workinggroup/WorkingGroupReducer.h"

namespace tilora::testing {

using WorkingGroupStore = Store<WorkingGroupState, WorkingGroupAction, WorkingGroupEnvironment>;

// Hands window events to the store as its owner does.
class StoreWorkingGroupLink : public WorkingGroupLink {
 public:
  explicit StoreWorkingGroupLink(WorkingGroupStore& store) : store_(store) {}

  void windowCreated(const WindowRef& window) override {
    store_.send(WorkingGroupActions::WindowCreated{window});
  }
  void windowDestory(const Uuid& identity) override {
    store_.send(WorkingGroupActions::WindowDestory{identity});
  }
  void windowTitleChanged(const WindowRef& window) override {
    store_.send(WorkingGroupActions::WindowTitleChanged{window});
  }
  void resortWorkingGroupWindows() override {
    store_.send(WorkingGroupActions::ResortWorkingGroupWindows{});
  }
  std::optional<std::int32_t> groupIndexOf(const Uuid& identity) const override {
    const auto& groups = store_.state().groups;
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
      if (std::ranges::find(groups[i], identity) != groups[i].end())
        return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
  }

 private:
  WorkingGroupStore& store_;
};

// The working group store with live records on a real store file, fed by the
// real window event dispatch on a simulated desktop. One 1440 × 900 screen,
// the main screen. The panel is a pair of flags the test sets; the front-most
// window is the front-most application's main window. Work queued on the main
// queue runs when the test settles it.
class WorkingGroupStoreFixture : public SimDeskFixture {
 protected:
  static inline const std::string kOwnBundle = "org.tilora.Tilora";
  static inline const std::string kEditor = "org.example.Editor";
  static inline const std::string kViewer = "org.example.Viewer";
  static inline const std::string kTerminal = "org.example.Terminal";
  static constexpr double kScreenWidth = 1440;

  WorkingGroupStoreFixture() : SimDeskFixture({100, 100, 600, 400}) {
    addMainScreen({0, 0, kScreenWidth, 900}, {0, 30, kScreenWidth, 870});
    store.observe([this](const WorkingGroupAction& action, const WorkingGroupState&) {
      reduced.push_back(action);
    });
  }

  // The start-up order: the store loads its records, then window observation
  // starts and announces the windows already open.
  void startUp() {
    store.send(WorkingGroupActions::AllWorkingGroupWindows{});
    dispatch.startWindowObservation();
    settle();
  }

  void send(WorkingGroupAction action) {
    store.send(std::move(action));
    settle();
  }

  // A record as an earlier run left it.
  WorkingGroupWindowMirror storeRecord(const std::string& bundle, std::int32_t group,
                                       const std::string& title) {
    const RecordId id = data.container().insert(WorkingGroupWindow{bundle, group, title});
    data.save();
    return {id, bundle, group, title};
  }
  std::vector<WorkingGroupWindowMirror> storedRecords() {
    return effectResults(WorkingGroupClient::live(data, exactTextEquality).all()).front();
  }

  const WorkingGroupState& state() const { return store.state(); }
  const std::vector<Uuid>& group(int index) const { return state().groups.at(index); }
  const std::vector<Uuid>& trailing() const { return state().groups.back(); }
  std::optional<WorkingGroupWindowMirror> bindingOf(const Uuid& identity) const {
    const auto found = state().usedWorkingGroupWindows.find(identity);
    if (found == state().usedWorkingGroupWindows.end()) return std::nullopt;
    return found->second;
  }
  // The numbered groups holding the window.
  std::vector<int> groupsOf(const Uuid& identity) const {
    std::vector<int> found;
    for (int i = 0; i + 1 < static_cast<int>(state().groups.size()); ++i) {
      if (std::ranges::find(group(i), identity) != group(i).end()) found.push_back(i);
    }
    return found;
  }

  WindowRef frontmostWindow() const {
    const auto& front = sim.frontmostApplication();
    return front ? front->mainWindow() : nullptr;
  }

  // The panel's side of the owner: hiding it sends the hover reset, as the owner does.
  void hidePanel() {
    ++hideCount;
    panelShown = false;
    store.send(WorkingGroupActions::WindowHoving{});
  }

  WorkingGroupEnvironment environment() {
    return {
        .mainQueue = scheduler,
        .workingGroupClient = WorkingGroupClient::live(data, exactTextEquality),
        .desktop = desktop,
        .recentWindowIds = [this] { return dispatch.recentWindowIds(); },
        .ownBundleId = kOwnBundle,
        .isShow = [this] { return panelShown; },
        .allowMouseActive = [this] { return mouseActive; },
        .hidePanel = [this] { hidePanel(); },
        .mainScreenWidth = [this]() -> std::optional<double> {
          const auto main = sim.mainScreen();
          if (!main) return std::nullopt;
          return main->frame.width;
        },
        .frontmostWindow = [this] { return frontmostWindow(); },
        .setUserGroupMaxCount =
            [this](std::int64_t count) { settings.setUserGroupMaxCount(count); },
    };
  }

  bool panelShown = false;
  bool mouseActive = true;
  int hideCount = 0;
  std::vector<WorkingGroupAction> reduced;
  WorkingGroupStore store{WorkingGroupState::initial(settings.userGroupMaxCount()),
                          reduceWorkingGroup, environment(), scheduler};
  StoreWorkingGroupLink link{store};
  IgnoredGuideGroup guide;
  WindowEventDispatch dispatch{
      desktop, sim.trust(), sim.observation(), {[](LayoutManagerAction) {}, link, guide}, [] {}};
};

}  // namespace tilora::testing
