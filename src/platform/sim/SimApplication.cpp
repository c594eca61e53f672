/*
 * Keeps two lists of shared window pointers: windows_ in the order windows became known, and
 * focusHistory_ with the most recently focused last, whose back is the main window. focusWindow
 * erases before it appends, so a window is there at most once; terminate empties only the focus
 * history, so windows() still lists the old windows.
 */
#include "platform/sim/SimApplication.h"

#include <algorithm>

#include "platform/sim/SimWindow.h"

namespace tilora {

namespace {

void erase(std::vector<std::shared_ptr<SimWindow>>& windows, const SimWindow& window) {
  std::erase_if(windows, [&](const auto& w) { return w.get() == &window; });
}

}  // namespace

WindowRef SimApplication::mainWindow() const {
  return simMainWindow();
}

std::vector<WindowRef> SimApplication::windows() const {
  return {windows_.begin(), windows_.end()};
}

std::shared_ptr<SimWindow> SimApplication::simMainWindow() const {
  return focusHistory_.empty() ? nullptr : focusHistory_.back();
}

void SimApplication::removeWindow(const SimWindow& window) {
  erase(windows_, window);
  erase(focusHistory_, window);
}

void SimApplication::focusWindow(const std::shared_ptr<SimWindow>& window) {
  erase(focusHistory_, *window);
  focusHistory_.push_back(window);
}

void SimApplication::terminate() {
  running_ = false;
  focusHistory_.clear();
}

}  // namespace tilora
