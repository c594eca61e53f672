/*
 * Answers the window-frame interface from a SimDesktop. Each method looks its window up, then
 * counts the call through record, which also says whether setFailing has made that kind of call
 * fail. A failing call, or one whose window is not found, returns empty or false and leaves the
 * desktop alone. setFrame calls are also counted per window identity in frameWrites_.
 */
#include "platform/sim/SimWindowFrames.h"

#include "platform/sim/SimDesktop.h"

namespace tilora {

// Known windows, and windows prepared and not shown yet.
std::shared_ptr<SimWindow> SimWindowFrames::placeable(const TrackedWindow& window) const {
  if (auto found = desktop_.find(window)) return found;
  return desktop_.findAppearing(window);
}

std::optional<Point> SimWindowFrames::position(const TrackedWindow& window) const {
  auto found = placeable(window);
  // record runs before the lookup result is checked, so a read of an unknown window is still
  // counted.
  if (!record(FrameCall::position) || !found) return std::nullopt;
  return found->frame().origin();
}

std::optional<Size> SimWindowFrames::size(const TrackedWindow& window) const {
  auto found = placeable(window);
  if (!record(FrameCall::size) || !found) return std::nullopt;
  return found->frame().size();
}

bool SimWindowFrames::setFrame(const TrackedWindow& window, Rect frame) {
  auto found = placeable(window);
  // The write is counted for this window before any check, so writes to closed or full-screen
  // windows still show in frameWrites.
  if (!recordFrameWrite(window) || !found || found->isFullscreen()) return false;
  desktop_.setFrame(found, frame, false);
  return true;
}

bool SimWindowFrames::setMain(const TrackedWindow& window) {
  auto found = desktop_.find(window);
  if (!record(FrameCall::setMain) || !found) return false;
  // The owning application is brought to the front first, then the window is made main within it.
  desktop_.makeFrontmost(found->simApplication());
  desktop_.makeMain(found);
  return true;
}

bool SimWindowFrames::setFullscreen(const TrackedWindow& window, bool fullscreen) {
  auto found = desktop_.find(window);
  if (!record(FrameCall::setFullscreen) || !found) return false;
  desktop_.changeFullscreen(found, fullscreen, false);
  return true;
}

void SimWindowFrames::setFailing(FrameCall call, bool failing) {
  if (failing) {
    failing_.insert(call);
  } else {
    failing_.erase(call);
  }
}

int SimWindowFrames::callCount(FrameCall call) const {
  auto found = calls_.find(call);
  // Kinds never called have no map entry and count as zero.
  return found == calls_.end() ? 0 : found->second;
}

int SimWindowFrames::frameWrites(const TrackedWindow& window) const {
  auto found = frameWrites_.find(window.identity());
  return found == frameWrites_.end() ? 0 : found->second;
}

bool SimWindowFrames::record(FrameCall call) const {
  ++calls_[call];
  return !failing_.contains(call);
}

bool SimWindowFrames::recordFrameWrite(const TrackedWindow& window) {
  ++frameWrites_[window.identity()];
  return record(FrameCall::setFrame);
}

}  // namespace tilora
