/*
 * Drives the working-group store from outside. The constructor builds the store from the saved
 * group count and an environment whose callbacks point back at this manager, and it forwards each
 * new state to the panel view. Keyboard, mouse and window events become actions sent to the store,
 * while showing and hiding also frame, show, fade and hide the panel. The panel is made on first
 * need and kept; isShow_ and allowMouseActive_ are flags the reducer reads through the
 * environment. raiseSelectedWindow reads the store's selection and raises that window directly.
 */
#include "workinggroup/WorkingGroupManager.h"

#include <utility>

#include "workinggroup/WorkingGroupReducer.h"

namespace tilora {

using namespace WorkingGroupActions;

// environment(links) moves the client, the recency source, the own bundle id and the front-most
// window source out of links. Nothing afterwards may read those entries; mainQueue is a reference
// and is not moved.
WorkingGroupManager::WorkingGroupManager(Links links)
    : desktop_(links.desktop),
      frames_(links.desktop),
      mouse_(links.mouse),
      catalogue_(links.catalogue),
      makePanel_(std::move(links.makePanel)),
      store_(WorkingGroupState::initial(links.settings.userGroupMaxCount()), reduceWorkingGroup,
             environment(links), links.mainQueue) {
  store_.observe([this](const WorkingGroupAction&, const WorkingGroupState& state) {
    // Until createPanel has run, state changes reach no view.
    if (panel_) panel_->stateChanged(state);
  });
}

WorkingGroupEnvironment WorkingGroupManager::environment(Links& links) {
  Settings& settings = links.settings;
  // settings is captured by reference and must outlive every call of setUserGroupMaxCount.
  // mainScreenWidth reports rowWidth, which is the panel's content width once a panel exists.
  return {
      .mainQueue = links.mainQueue,
      .workingGroupClient = std::move(links.workingGroupClient),
      .desktop = links.desktop,
      .recentWindowIds = std::move(links.recentWindowIds),
      .ownBundleId = std::move(links.ownBundleId),
      .isShow = [this] { return isShow(); },
      .allowMouseActive = [this] { return allowMouseActive_; },
      .hidePanel = [this] { hidePanel(); },
      .mainScreenWidth = [this] { return rowWidth(); },
      .frontmostWindow = std::move(links.frontmostWindow),
      .setUserGroupMaxCount = [&settings](std::int64_t n) { settings.setUserGroupMaxCount(n); }};
}

void WorkingGroupManager::startWorkingGroup() {
  if (!panel_) createPanel();
  // Sent after the panel exists so that the observer can pass the loaded state to a view.
  send(AllWorkingGroupWindows{});
}

// The panel is framed before the store opens the view, so that the selected
// row scrolls within the panel's width on this screen.
void WorkingGroupManager::showPanel(bool singleGroup, std::optional<int> group) {
  if (!panel_) createPanel();
  // exchange returns the previous flag, so only the first show fades in. Showing again while the
  // panel is shown reframes it and re-sends the action without fading.
  const bool wasShown = isShow_.exchange(true);
  panel_->setFrame(panelFrame());
  send(ShowWorkingGroupWindows{singleGroup, group});
  panel_->show();
  panel_->activateApplication();
  if (!wasShown) panel_->fadeIn(kFadeInDuration);
}

void WorkingGroupManager::hidePanel() {
  if (panel_) panel_->hide();
  isShow_.store(false);
  // Hovering must wait for a new mouse movement after the next show.
  allowMouseActive_ = false;
  // With a null identity the reducer takes its normal path and clears both the hovered window and
  // any pending hover.
  send(WindowHoving{std::nullopt});
  if (panelHidden_) panelHidden_();
}

void WorkingGroupManager::raiseSelectedWindow() {
  const WorkingGroupState& s = state();
  // Both indices are checked because the selection can point outside its group, for example −1 in
  // an empty group after ReduceWindowIndex.
  if (s.selectedGroupIndex < 0 || s.selectedGroupIndex >= static_cast<int>(s.groups.size())) return;
  const auto& group = s.groups[s.selectedGroupIndex];
  if (s.selectedWindowIndex < 0 || s.selectedWindowIndex >= static_cast<int>(group.size())) return;
  frames_.raiseWindowWithIdentity(group[s.selectedWindowIndex]);
}

void WorkingGroupManager::increaseGroupIndex() {
  send(IncreaseGroupIndex{});
}

void WorkingGroupManager::reduceGroupIndex() {
  send(ReduceGroupIndex{});
}

void WorkingGroupManager::increaseWindowIndex() {
  send(IncreaseWindowIndex{});
}

void WorkingGroupManager::reduceWindowIndex() {
  send(ReduceWindowIndex{});
}

void WorkingGroupManager::installMouseMovedMonitor() {
  // Removes any earlier monitor so that at most one watches for movement.
  if (mouseMovedMonitor_) mouse_.removeMonitor(*mouseMovedMonitor_);
  mouseMovedMonitor_ = mouse_.addMouseMovedMonitor([this] { mouseMoved(); });
}

// The first movement allows hovering to select; the watch ends with it.
void WorkingGroupManager::mouseMoved() {
  // Set before sending, so later WindowHoving actions select directly instead of being held as
  // pending.
  allowMouseActive_ = true;
  send(MouseMoved{});
  if (mouseMovedMonitor_) mouse_.removeMonitor(*mouseMovedMonitor_);
  mouseMovedMonitor_.reset();
}

void WorkingGroupManager::windowCreated(const WindowRef& window) {
  send(WindowCreated{window});
}

void WorkingGroupManager::windowDestory(const Uuid& identity) {
  send(WindowDestory{identity});
}

void WorkingGroupManager::windowTitleChanged(const WindowRef& window) {
  send(WindowTitleChanged{window});
}

void WorkingGroupManager::resortWorkingGroupWindows() {
  send(ResortWorkingGroupWindows{});
}

std::optional<std::int32_t> WorkingGroupManager::groupIndexOf(const Uuid& identity) const {
  const auto& used = state().usedWorkingGroupWindows;
  // Reads the stored records, not the groups; a window with no record gives none.
  auto found = used.find(identity);
  if (found == used.end()) return std::nullopt;
  return found->second.groupIndex;
}

void WorkingGroupManager::addToGroup(const WindowRef& window, std::int32_t group) {
  send(AddToGroup{window, group});
}

void WorkingGroupManager::removeFromGroup(const Uuid& identity) {
  send(RemoveFromGroup{identity});
}

// The window is made over the main screen's visible frame and framed there
// again, as every showing does.
void WorkingGroupManager::createPanel() {
  const Rect frame = panelFrame();
  // panelLinks captures this, so the panel's callbacks send back into this manager's store and
  // hide this manager's panel.
  panel_ = makePanel_(frame, panelLinks());
  panel_->setFrame(frame);
}

WorkingGroupPanelView::Links WorkingGroupManager::panelLinks() {
  return {.send = [this](WorkingGroupAction action) { send(std::move(action)); },
          .hidePanel = [this] { hidePanel(); },
          .installMouseMovedMonitor = [this] { installMouseMovedMonitor(); },
          .knownWindows =
              [this] {
                // Without an observation layer the list is empty, so the add menu shows
                // applications with no windows.
                if (!desktop_.observation) return std::vector<WindowRef>{};
                return desktop_.observation->knownWindows();
              },
          .catalogue = catalogue_};
}

std::optional<double> WorkingGroupManager::rowWidth() const {
  auto main = desktop_.screenServices.mainScreen();
  if (!main) return std::nullopt;
  // The panel's content width is used whenever a panel exists; the main-screen check still comes
  // first, so with no main screen the answer is none.
  if (panel_) return panel_->contentWidth();
  return main->frame.width;
}

Rect WorkingGroupManager::panelFrame() const {
  auto main = desktop_.screenServices.mainScreen();
  // With no main screen the panel is framed with an empty Rect.
  if (!main) return Rect{};
  return frames_.flippedRect(main->visibleFrame);
}

}  // namespace tilora
