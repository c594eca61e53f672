/*
 * Starts window observation once trust is granted, then forwards each observation event as actions
 * to the layout store and as calls to the working group and the guide. Creation is announced from
 * three paths: new windows, windows of a launched application after a delay, and known windows not
 * yet seen, on start or on a space change. A debounced front-window change keeps recentWindowIds_
 * ordered most recent first.
 */
#include "app/WindowEventDispatch.h"

#include <algorithm>

#include "arch/DebugLog.h"

namespace tilora {

WindowEventDispatch::WindowEventDispatch(Desktop& desktop, Trust& trust,
                                         WindowObservation& observation, Links links,
                                         std::function<void()> relaunch)
    : desktop_(desktop),
      trust_(trust),
      observation_(observation),
      links_(std::move(links)),
      relaunch_(std::move(relaunch)) {}

void WindowEventDispatch::startWindowObservation() {
  if (!trust_.isProcessTrusted(false)) {
    relaunch_();
    return;
  }
  observation_.initialize([this](WindowObservation::Result result) {
    // A failed start is only logged; nothing here tries again.
    if (!result.state) {
      debugLog("window observation failed to start: ", result.error);
      return;
    }
    observationReady(std::move(result.state));
  });
}

void WindowEventDispatch::observationReady(std::shared_ptr<ObservationState> state) {
  // The state is stored on the desktop before subscribing, so handlers and later calls find it;
  // the first front window goes to the layout store and the guide but, unlike in
  // handleFrontmostWindow, is not recorded as recent.
  desktop_.observation = std::move(state);
  desktop_.observation->subscribe(handlers());
  registerUnseenWindows();
  auto application = desktop_.observation->frontmostApplication();
  auto window = application ? application->mainWindow() : nullptr;
  if (!window) return;
  links_.layout(LayoutAction::FrontmostWindowChanged{window});
  tellGuideGroupOf(window);
}

ObservationHandlers WindowEventDispatch::handlers() {
  ObservationHandlers h;
  // The boolean arguments of these handlers are ignored.
  h.windowCreated = [this](bool, const WindowRef& window) { announceCreated(window); };
  h.windowAppearing = [this](const WindowRef& window) {
    links_.layout(LayoutAction::WindowAppearing{window});
  };
  h.windowFrameChanged = [this](bool, const WindowRef& window, Rect, Rect) {
    links_.layout(LayoutAction::WindowFrameChanged{window});
  };
  h.windowDestroyed = [this](bool, const WindowRef& window) { announceDestroyed(window); };
  h.windowTitleChanged = [this](const WindowRef& window) {
    links_.layout(LayoutAction::WindowTitleChanged{window});
    links_.workingGroup.windowTitleChanged(window);
  };
  h.applicationLaunched = [this](bool, const ApplicationRef& application) {
    applicationLaunched(application);
  };
  h.applicationTerminated = [this](const ApplicationRef& application) {
    // A terminated application's windows are announced destroyed one by one, as the application
    // still lists them.
    for (const auto& window : application->windows()) announceDestroyed(window);
  };
  h.frontmostApplicationChanged = [this] { handleFrontmostWindow(); };
  h.mainWindowChanged = [this](const ApplicationRef&) { handleFrontmostWindow(); };
  h.screenLayoutChanged = [this] { screenLayoutChanged(); };
  h.spaceChanged = [this] { registerUnseenWindows(); };
  return h;
}

void WindowEventDispatch::announceCreated(const WindowRef& window) {
  links_.layout(LayoutAction::WindowCreated{window});
  links_.workingGroup.windowCreated(window);
}

void WindowEventDispatch::announceDestroyed(const WindowRef& window) {
  links_.layout(LayoutAction::WindowDestroyed{window});
  links_.workingGroup.windowDestory(window->identity());
}

void WindowEventDispatch::applicationLaunched(const ApplicationRef& application) {
  // The application reference is captured by value, and its windows are read kLaunchDelay (1 s)
  // later, not at the launch event.
  desktop_.mainQueue.postAfter(kLaunchDelay, [this, application] {
    for (const auto& window : application->windows()) announceCreated(window);
  });
}

void WindowEventDispatch::screenLayoutChanged() {
  // The layout store reloads at once; two seconds later the front window is handled again and
  // every valid window is announced as automatic.
  links_.layout(LayoutAction::ReloadAll{});
  desktop_.mainQueue.postAfter(kScreenChangeDelay, [this] {
    handleFrontmostWindow();
    announceValidWindows(true);
  });
}

void WindowEventDispatch::registerUnseenWindows() {
  if (!desktop_.observation) return;
  for (const auto& window : desktop_.observation->knownWindows()) {
    // insert returns false for an identity already in the set, so each window is announced here at
    // most once for the life of the dispatch.
    if (!seenWindowIds_.insert(window->identity()).second) continue;
    announceCreated(window);
  }
}

void WindowEventDispatch::handleFrontmostWindow() {
  if (!desktop_.observation) return;
  auto application = desktop_.observation->frontmostApplication();
  auto window = application ? application->mainWindow() : nullptr;
  if (!window) return;
  lastFrontmostWindowId_ = window->identity();
  links_.layout(LayoutAction::FrontmostWindowChanged{window});
  tellGuideGroupOf(window);
  // Each front change cancels the pending move and posts a new one, and the move reads
  // lastFrontmostWindowId_ only when it fires: switching A, B, C within 0.1 s moves only C to the
  // front of the recent list.
  if (pendingRecentWindow_) pendingRecentWindow_->cancel();
  pendingRecentWindow_ =
      desktop_.mainQueue.postAfter(kRecentWindowDebounce, [this] { moveToFrontOfRecent(); });
}

void WindowEventDispatch::moveToFrontOfRecent() {
  pendingRecentWindow_.reset();
  if (!lastFrontmostWindowId_) return;
  // Erasing before inserting keeps each id in the list once: [B, A, C] with A front becomes [A, B,
  // C].
  std::erase(recentWindowIds_, *lastFrontmostWindowId_);
  recentWindowIds_.insert(recentWindowIds_.begin(), *lastFrontmostWindowId_);
  links_.workingGroup.resortWorkingGroupWindows();
}

void WindowEventDispatch::tellGuideGroupOf(const WindowRef& window) {
  links_.guide.frontmostWindowChanged(window);
  links_.guide.updateWorkingGroupIndex(links_.workingGroup.groupIndexOf(window->identity()));
}

void WindowEventDispatch::layoutAllWindows() {
  // Posted, so the announcements run on a later turn of the main queue, never inside the caller.
  desktop_.mainQueue.post([this] { announceValidWindows(false); });
}

void WindowEventDispatch::announceValidWindows(bool automatic) {
  if (!desktop_.observation) return;
  for (const auto& window : desktop_.observation->knownWindows()) {
    if (window->isValid()) links_.layout(LayoutAction::WindowCreated{window, automatic});
  }
}

}  // namespace tilora
