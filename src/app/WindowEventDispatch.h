#pragma once

#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "arch/Cancellable.h"
#include "keyboard/WorkingGroupLink.h"
#include "layout/Desktop.h"
#include "layout/LayoutManagerAction.h"
#include "platform/Trust.h"
#include "platform/WindowObservation.h"

namespace tilora {

// Starts window observation and turns every window event into actions for
// the layout store, the working-group store and the layout guide. It filters
// nothing: the stores decide what to ignore. It also keeps the recently
// activated windows, most recent first, that the working group sorts by.
// Main thread only.
class WindowEventDispatch {
 public:
  struct Links {
    std::function<void(LayoutManagerAction)> layout;
    WorkingGroupLink& workingGroup;
    GuideGroupLink& guide;
  };

  // `relaunch` repeats the launch steps (trust check, then set-up or the
  // permission window) when observation is asked to start without trust.
  WindowEventDispatch(Desktop& desktop, Trust& trust, WindowObservation& observation, Links links,
                      std::function<void()> relaunch);

  void startWindowObservation();
  // Announces every valid known window to the layout store again, as created
  // by the user's request (not automatically), on a later turn of the main queue.
  void layoutAllWindows();

  const std::vector<Uuid>& recentWindowIds() const { return recentWindowIds_; }
  bool hasSeen(const Uuid& identity) const { return seenWindowIds_.contains(identity); }
  const std::optional<Uuid>& lastFrontmostWindowId() const { return lastFrontmostWindowId_; }

  // Delays of the dispatch, in seconds.
  static constexpr double kLaunchDelay = 1.0;
  static constexpr double kScreenChangeDelay = 2.0;
  static constexpr double kRecentWindowDebounce = 0.1;

 private:
  void observationReady(std::shared_ptr<ObservationState> state);
  ObservationHandlers handlers();
  void registerUnseenWindows();
  void handleFrontmostWindow();
  void announceCreated(const WindowRef& window);
  void announceDestroyed(const WindowRef& window);
  void applicationLaunched(const ApplicationRef& application);
  // The screens changed: the windows are decided again as windows that showed
  // up by themselves, so that with auto layout off a screen change moves none.
  void screenLayoutChanged();
  // Announces every valid known window to the layout store now.
  void announceValidWindows(bool automatic);
  void moveToFrontOfRecent();
  void tellGuideGroupOf(const WindowRef& window);

  Desktop& desktop_;
  Trust& trust_;
  WindowObservation& observation_;
  Links links_;
  std::function<void()> relaunch_;

  // Windows already announced by registerUnseenWindows; it only grows.
  std::unordered_set<Uuid> seenWindowIds_;
  std::optional<Uuid> lastFrontmostWindowId_;
  std::vector<Uuid> recentWindowIds_;
  std::optional<Cancellable> pendingRecentWindow_;
};

}  // namespace tilora
