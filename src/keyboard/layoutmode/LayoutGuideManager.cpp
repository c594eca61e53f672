/*
 * Keeps the guide's store and its view in step: an observer pushes each store change to the view,
 * and a newly made view gets the current state at once. Showing refreshes the front-most
 * application first, then frames, masks and raises the window. Application details reach the store
 * only when they change.
 */
#include "keyboard/layoutmode/LayoutGuideManager.h"

#include <algorithm>
#include <utility>

namespace tilora {

using namespace LayoutGuideActions;

LayoutGuideManager::LayoutGuideManager(ViewFactory makeView, Scheduler& scheduler, Links links)
    : makeView_(std::move(makeView)),
      links_(std::move(links)),
      store_(LayoutGuideState{}, reduceLayoutGuide, LayoutGuideEnvironment{}, scheduler) {
  // Until the view exists, changes are only stored; createWindow hands the view the latest state.
  store_.observe([this](const LayoutGuideAction&, const LayoutGuideState& state) {
    if (view_) view_->stateChanged(state);
  });
}

void LayoutGuideManager::createWindow() {
  if (view_) return;
  view_ = makeView_({.showQuickConfig = [this] { quickConfigClicked(); }});
  if (view_) view_->stateChanged(state());
}

void LayoutGuideManager::show(std::optional<Rect> cover, std::optional<Rect> mask) {
  if (links_.frontmostWindow) describe(links_.frontmostWindow());
  if (view_ && cover) view_->setFrame(*cover);
  if (mask) send(UpdateMaskRect{*mask});
  if (view_) view_->bringToFront();
}

void LayoutGuideManager::hide() {
  // A default rectangle replaces the old outline, so a later show without `mask` starts without
  // it.
  send(UpdateMaskRect{});
  if (view_) view_->hide();
}

void LayoutGuideManager::updateWorkingGroupIndex(std::optional<std::int32_t> group) {
  // Equal values are not sent, so the view is not redrawn for nothing.
  if (group != state().workingGroupIndex) send(UpdateWorkingGroupIndex{group});
}

void LayoutGuideManager::frontmostWindowChanged(const WindowRef& window) {
  describe(window);
}

void LayoutGuideManager::describe(const WindowRef& window) {
  UpdateFrontmostApp app = appOf(window);
  if (app.quickConfigApp != state().quickConfigApp || app.blocked != state().blocked) {
    send(std::move(app));
  }
}

UpdateFrontmostApp LayoutGuideManager::appOf(const WindowRef& window) {
  const auto application = window ? window->application() : nullptr;
  const auto bundleId = application ? application->bundleIdentifier() : std::nullopt;
  // No window, application or bundle identifier gives no application and not blocked; the cached
  // lookup is left as it is.
  if (!bundleId) return {};
  if (bundleId != describedBundleId_) {
    describedBundleId_ = bundleId;
    // Asked once per change of bundle identifier; an empty answer is cached too.
    describedApp_ = links_.lookUpApp ? links_.lookUpApp(*bundleId) : std::nullopt;
  }
  const auto& blocked = links_.blockedBundleIds;
  return {.quickConfigApp = describedApp_,
          .blocked = window->isValid() &&
                     std::find(blocked.begin(), blocked.end(), *bundleId) != blocked.end()};
}

void LayoutGuideManager::quickConfigClicked() {
  const WindowRef window = links_.frontmostWindow ? links_.frontmostWindow() : nullptr;
  if (window && links_.showQuickConfig) links_.showQuickConfig(window);
}

}  // namespace tilora
