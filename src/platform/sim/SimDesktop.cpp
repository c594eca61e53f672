/*
 * A window waits in appearing_ after prepareWindow, or in unknown_ while its space has not been
 * visited, until makeKnown adds it to known_ and to its application's list; only known windows
 * produce frame and title events. Changes queue their events on events_. Screen changes go through
 * rearrangeScreens, which shifts every window by the move of the layout origin.
 */
#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tilora {

SimDesktop::SimDesktop(Scheduler& scheduler)
    : events_(scheduler),
      observation_(*this, scheduler),
      frames_(*this),
      screenServices_(*this),
      hotkeys_(scheduler),
      workspace_(*this) {}

std::shared_ptr<SimScreen> SimDesktop::addScreen(const ScreenSpec& spec) {
  std::shared_ptr<SimScreen> screen;
  // Adding always changes the layout, so the lambda returns true; screen is set inside it.
  rearrangeScreens([&] {
    screen = screens_.add(spec);
    return true;
  });
  return screen;
}

std::shared_ptr<SimScreen> SimDesktop::addTrackedScreen(Rect applicationFrame) {
  std::shared_ptr<SimScreen> screen;
  rearrangeScreens([&] {
    screen = screens_.addTracked(applicationFrame);
    return true;
  });
  return screen;
}

void SimDesktop::changeScreen(ScreenId id, Rect frame, std::optional<Rect> visibleFrame) {
  // The layout's own result decides whether windows shift and a layout change is announced.
  rearrangeScreens([&] { return screens_.change(id, frame, visibleFrame); });
}

void SimDesktop::removeScreen(ScreenId id) {
  rearrangeScreens([&] { return screens_.remove(id); });
}

void SimDesktop::setMainScreen(std::optional<ScreenId> id) {
  // From now on mainScreen ignores focus; nullopt pins having no main screen.
  mainScreenPinned_ = true;
  pinnedMainScreen_ = id;
}

SimDesktop::ApplicationPtr SimDesktop::launchApplication(std::optional<std::string> bundleId,
                                                         LaunchOptions options) {
  auto application = std::make_shared<SimApplication>(std::move(bundleId), options.regular);
  applications_.push_back(application);
  events_.applicationLaunched(true, application);
  return application;
}

void SimDesktop::activate(const ApplicationPtr& application) {
  if (application->isRunning()) makeFrontmost(application);
}

void SimDesktop::terminate(const ApplicationPtr& application) {
  if (!application->isRunning()) return;
  // Each known window is marked invalid, dropped from known_ and announced destroyed, but stays in
  // the application's list.
  for (const auto& window : application->windows_) destroy(window);
  // Windows on unvisited spaces were never announced, so they are invalidated silently and
  // dropped.
  for (const auto& window : unknown_) {
    if (window->simApplication() == application) window->valid_ = false;
  }
  std::erase_if(unknown_, [](const auto& window) { return !window->isValid(); });
  application->terminate();
  events_.applicationTerminated(application);
  // The front-most change is announced after the termination.
  if (frontmost_ == application) {
    frontmost_ = nullptr;
    events_.frontmostApplicationChanged();
  }
}

SimDesktop::WindowPtr SimDesktop::openWindow(const ApplicationPtr& application, std::string title,
                                             Rect frame, WindowOptions options) {
  const int space = options.space.value_or(currentSpace_);
  auto window =
      std::make_shared<SimWindow>(application, std::move(title), frame, options.minSize, space);
  if (options.fullscreen) {
    // The requested frame is kept for leaving full screen, and it also picks the screen to cover.
    window->windowedFrame_ = window->frame_;
    window->frame_ = fullFrameOf(*window);
  }
  // No event and no place in the application's windows until switchSpace makes it known.
  if (space != currentSpace_) {
    unknown_.push_back(window);
    return window;
  }
  makeKnown(window);
  events_.windowCreated(true, window);
  if (application == frontmost_ || !application->simMainWindow()) makeMain(window);
  return window;
}

SimDesktop::WindowPtr SimDesktop::prepareWindow(const ApplicationPtr& application,
                                                std::string title, Rect frame) {
  auto window =
      std::make_shared<SimWindow>(application, std::move(title), frame, Size{}, currentSpace_);
  appearing_.push_back(window);
  events_.windowAppearing(window);
  return window;
}

void SimDesktop::showWindow(const WindowPtr& window) {
  // std::erase returns how many it removed: showing a window that is not waiting to appear does
  // nothing.
  if (std::erase(appearing_, window) == 0) return;
  makeKnown(window);
  events_.windowCreated(true, window);
  if (window->simApplication() == frontmost_ || !window->simApplication()->simMainWindow()) {
    makeMain(window);
  }
}

void SimDesktop::moveWindow(const WindowPtr& window, Rect frame) {
  if (window->isValid()) setFrame(window, frame, true);
}

void SimDesktop::setTitle(const WindowPtr& window, std::string title) {
  // A window not known yet takes the title without an event.
  if (!window->isValid() || window->title_ == title) return;
  window->title_ = std::move(title);
  if (isKnown(*window)) events_.windowTitleChanged(window);
}

void SimDesktop::setFullscreen(const WindowPtr& window, bool fullscreen) {
  if (window->isValid()) changeFullscreen(window, fullscreen, true);
}

void SimDesktop::closeWindow(const WindowPtr& window) {
  if (!window->isValid()) return;
  // A window the observation layer never saw closes without an event.
  if (!isKnown(*window)) {
    window->valid_ = false;
    std::erase(unknown_, window);
    return;
  }
  const auto application = window->simApplication();
  // Comparing main windows before and after announces mainWindowChanged only when the closed
  // window was the main one.
  const auto mainBefore = application->simMainWindow();
  destroy(window);
  application->removeWindow(*window);
  if (application->simMainWindow() != mainBefore) events_.mainWindowChanged(application);
}

void SimDesktop::focus(const WindowPtr& window) {
  if (!window->isValid()) return;
  // Switching makes the window known before makeMain announces it as main.
  if (!isKnown(*window)) switchSpace(window->space());
  makeFrontmost(window->simApplication());
  makeMain(window);
}

void SimDesktop::switchSpace(int space) {
  if (space == currentSpace_) return;
  currentSpace_ = space;
  // stable_partition moves the arriving windows to the end, in opening order, so they become known
  // in that order while the rest keep theirs.
  auto arriving =
      std::stable_partition(unknown_.begin(), unknown_.end(),
                            [space](const auto& window) { return window->space() != space; });
  std::for_each(arriving, unknown_.end(), [this](const auto& window) { makeKnown(window); });
  unknown_.erase(arriving, unknown_.end());
  events_.spaceChanged();
}

std::vector<SimDesktop::ApplicationPtr> SimDesktop::runningApplications() const {
  std::vector<ApplicationPtr> running;
  std::copy_if(applications_.begin(), applications_.end(), std::back_inserter(running),
               [](const auto& application) { return application->isRunning(); });
  return running;
}

std::optional<NativeScreen> SimDesktop::mainScreen() const {
  if (mainScreenPinned_) {
    if (!pinnedMainScreen_) return std::nullopt;
    return screens_.nativeScreen(*pinnedMainScreen_);
  }
  // Unpinned: the screen most overlapping the front-most application's main window; none without
  // one.
  const auto focused = frontmost_ ? frontmost_->simMainWindow() : nullptr;
  if (!focused) return std::nullopt;
  return screens_.screenMostOverlapping(focused->frame());
}

SimDesktop::WindowPtr SimDesktop::find(const TrackedWindow& window) const {
  // Matches by the handle's address.
  auto found =
      std::find_if(known_.begin(), known_.end(), [&](const auto& w) { return w.get() == &window; });
  return found == known_.end() ? nullptr : *found;
}

SimDesktop::WindowPtr SimDesktop::findAppearing(const TrackedWindow& window) const {
  auto found = std::find_if(appearing_.begin(), appearing_.end(),
                            [&](const auto& w) { return w.get() == &window; });
  return found == appearing_.end() ? nullptr : *found;
}

SimDesktop::ApplicationPtr SimDesktop::find(const TrackedApplication& application) const {
  auto found = std::find_if(applications_.begin(), applications_.end(),
                            [&](const auto& a) { return a.get() == &application; });
  return found == applications_.end() ? nullptr : *found;
}

bool SimDesktop::isKnown(const SimWindow& window) const {
  return find(window) != nullptr;
}

void SimDesktop::setFrame(const WindowPtr& window, Rect frame, bool external) {
  // The origin stays as asked; only the size goes through acceptedSize.
  const Rect next = Rect::from(frame.origin(), window->acceptedSize(frame.size()));
  const Rect old = window->frame_;
  // Also true when acceptedSize turns the request back into the current frame.
  if (next == old) return;
  window->frame_ = next;
  // A window not known yet moves without an event.
  if (isKnown(*window)) events_.windowFrameChanged(external, window, old, next);
}

void SimDesktop::changeFullscreen(const WindowPtr& window, bool fullscreen, bool external) {
  if (window->isFullscreen() == fullscreen) return;
  if (fullscreen) {
    // Entering saves the current frame; leaving restores that saved frame and clears it.
    window->windowedFrame_ = window->frame_;
    setFrame(window, fullFrameOf(*window), external);
    return;
  }
  const Rect windowed = *window->windowedFrame_;
  window->windowedFrame_.reset();
  setFrame(window, windowed, external);
}

void SimDesktop::makeFrontmost(const ApplicationPtr& application) {
  if (frontmost_ == application) return;
  frontmost_ = application;
  events_.frontmostApplicationChanged();
}

void SimDesktop::makeMain(const WindowPtr& window) {
  const auto application = window->simApplication();
  if (application->simMainWindow() == window) return;
  application->focusWindow(window);
  events_.mainWindowChanged(application);
}

void SimDesktop::makeKnown(const WindowPtr& window) {
  known_.push_back(window);
  // The application's window order therefore follows the order windows became known.
  window->simApplication()->addWindow(window);
}

void SimDesktop::destroy(const WindowPtr& window) {
  window->valid_ = false;
  std::erase(known_, window);
  events_.windowDestroyed(true, window);
}

void SimDesktop::rearrangeScreens(const std::function<bool()>& change) {
  const Point before = screens_.origin();
  if (!change()) return;
  const Point after = screens_.origin();
  // If the origin moves from (0, 0) to (1920, 0), the offset is (-1920, 0): each window's program
  // coordinates move left by 1920, so it stays put on the root window.
  const Point offset{before.x - after.x, before.y - after.y};
  if (offset != Point{}) {
    for (const auto& window : known_) window->shift(offset);
    for (const auto& window : unknown_) window->shift(offset);
  }
  // Announced once change reports a change, even when the origin kept still.
  events_.screenLayoutChanged();
}

Rect SimDesktop::fullFrameOf(const SimWindow& window) const {
  auto screen = screens_.screenMostOverlapping(window.frame());
  const auto natives = screens_.nativeScreens();
  // Falls back on the first native screen, then on the window's own frame when there are no
  // screens.
  if (!screen && !natives.empty()) screen = natives.front();
  return screen ? screens_.toProgram(screen->frame) : window.frame();
}

}  // namespace tilora
