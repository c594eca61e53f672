#include "keyboard/layoutmode/LayoutGuideManager.h"

#include <utility>

namespace tilora {

using namespace LayoutGuideActions;

LayoutGuideManager::LayoutGuideManager(ViewFactory makeView, Scheduler& scheduler)
    : makeView_(std::move(makeView)),
      store_(LayoutGuideState{}, reduceLayoutGuide, LayoutGuideEnvironment{}, scheduler) {
  store_.observe([this](const LayoutGuideAction&, const LayoutGuideState& state) {
    if (view_) view_->stateChanged(state);
  });
}

void LayoutGuideManager::createWindow() {
  view_ = makeView_();
}

void LayoutGuideManager::show(std::optional<Rect> cover, std::optional<Rect> mask) {
  if (view_ && cover) view_->setFrame(*cover);
  if (mask) send(UpdateMaskRect{*mask});
  if (view_) view_->bringToFront();
}

void LayoutGuideManager::hide() {
  send(UpdateMaskRect{});
  if (view_) view_->close();
  view_.reset();
}

void LayoutGuideManager::updateWorkingGroupIndex(std::optional<std::int32_t> group) {
  send(UpdateWorkingGroupIndex{group});
}

}  // namespace tilora
