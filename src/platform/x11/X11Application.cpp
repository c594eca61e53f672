/*
 * Answers an application's window questions from two lists that X11WindowObservation keeps:
 * windows_ in the order they became known, and activeHistory_ with the most recently active last.
 * main() searches the history first and falls back to the known windows, so the order of both
 * lists decides the answer.
 */
#include "platform/x11/X11Application.h"

#include <algorithm>

#include "platform/x11/X11Window.h"

namespace tilora {

WindowRef X11Application::mainWindow() const {
  return main();
}

std::shared_ptr<X11Window> X11Application::main() const {
  // Walk from the newest activation back, so the latest active candidate wins.
  for (auto it = activeHistory_.rbegin(); it != activeHistory_.rend(); ++it) {
    if ((*it)->isMainCandidate()) return *it;
  }
  for (const auto& window : windows_) {
    if (window->isValid() && window->isMainCandidate()) return window;
  }
  return nullptr;
}

std::vector<WindowRef> X11Application::windows() const {
  return {windows_.begin(), windows_.end()};
}

void X11Application::remove(const X11Window& window) {
  std::erase_if(activeHistory_, [&](const auto& w) { return w.get() == &window; });
  // The last window stays, invalid, with the terminated application.
  if (windows_.size() > 1)
    std::erase_if(windows_, [&](const auto& w) { return w.get() == &window; });
}

void X11Application::activate(const std::shared_ptr<X11Window>& window) {
  // Erasing first keeps each window in the history once, moved to the end.
  std::erase(activeHistory_, window);
  activeHistory_.push_back(window);
}

bool X11Application::hasOpenWindows() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w->isValid(); });
}

}  // namespace tilora
