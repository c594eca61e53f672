/*
 * Keeps at most one delayed hiding of the guide queued on the main queue; each rearm drops the
 * earlier one.
 */
#include "keyboard/layoutmode/GuideHideTimer.h"

#include <utility>

namespace tilora {

GuideHideTimer::GuideHideTimer(Scheduler& mainQueue, std::function<bool()> guideIsShow,
                               std::function<void()> hideGuide)
    : mainQueue_(mainQueue),
      guideIsShow_(std::move(guideIsShow)),
      hideGuide_(std::move(hideGuide)) {}

void GuideHideTimer::rearm() {
  cancel();
  pending_ = mainQueue_.postAfter(kHideDelay, [this] { fire(); });
}

void GuideHideTimer::cancel() {
  if (pending_) pending_->cancel();
  pending_.reset();
}

void GuideHideTimer::fire() {
  // Cleared before hiding, so isPending reads false while the hiding runs.
  pending_.reset();
  if (guideIsShow_()) hideGuide_();
}

}  // namespace tilora
