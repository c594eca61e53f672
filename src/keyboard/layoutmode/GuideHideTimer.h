#pragma once

#include <functional>
#include <optional>

#include "arch/Cancellable.h"
#include "arch/Scheduler.h"

namespace tilora {

// The one pending automatic hiding of the layout guide. Every show of the
// guide and every kept-up key re-arms it; hiding the guide clears it. When it
// runs, it hides the guide if the guide is still shown. Main thread only.
class GuideHideTimer {
 public:
  // Seconds the guide stays up after the last move or kept-up key.
  static constexpr double kHideDelay = 2.0;

  // `guideIsShow` reads whether the guide is still up when the delay is over;
  // `hideGuide` hides it then.
  GuideHideTimer(Scheduler& mainQueue, std::function<bool()> guideIsShow,
                 std::function<void()> hideGuide);
  GuideHideTimer(const GuideHideTimer&) = delete;
  GuideHideTimer& operator=(const GuideHideTimer&) = delete;
  ~GuideHideTimer() { cancel(); }

  // Drops the pending hiding, if any, and schedules a new one kHideDelay from now.
  void rearm();
  // Drops the pending hiding, if any.
  void cancel();
  bool isPending() const { return pending_.has_value(); }

 private:
  void fire();

  Scheduler& mainQueue_;
  std::function<bool()> guideIsShow_;
  std::function<void()> hideGuide_;
  std::optional<Cancellable> pending_;
};

}  // namespace tilora
