#include "platform/x11/X11Window.h"

#include <algorithm>

#include "platform/x11/X11Application.h"

namespace tilora {

namespace {

// How many requested positions and sizes are remembered per window.
constexpr std::size_t kExpectations = 4;

template <typename T>
void remember(std::deque<T>& values, T value) {
  values.push_back(value);
  if (values.size() > kExpectations) values.pop_front();
}

// Drops `value` and everything asked for before it; false when it was not asked for.
template <typename T>
bool consume(std::deque<T>& values, T value) {
  auto found = std::find(values.begin(), values.end(), value);
  if (found == values.end()) return false;
  values.erase(values.begin(), found + 1);
  return true;
}

}  // namespace

X11Window::X11Window(ClientProperties properties, X11SizeHints sizeHints,
                     std::weak_ptr<X11Application> application, Point origin, bool mainCandidate)
    : properties_(std::move(properties)),
      sizeHints_(sizeHints),
      application_(std::move(application)),
      mainCandidate_(mainCandidate) {
  const Rect outer = properties_.placement.outer();
  frame_ = {outer.x - origin.x, outer.y - origin.y, outer.width, outer.height};
}

ApplicationRef X11Window::application() const {
  return application_.lock();
}

void X11Window::expectFrame(Rect frame) const {
  remember(expectedPositions_, frame.origin());
  remember(expectedSizes_, frame.size());
}

bool X11Window::moveTo(Rect frame, bool& ours) {
  if (frame == frame_) return false;
  // Ours when every part that changed is a value we asked for.
  const bool moved = frame.origin() != frame_.origin();
  const bool resized = frame.size() != frame_.size();
  const bool positionOurs = !moved || consume(expectedPositions_, frame.origin());
  const bool sizeOurs = !resized || consume(expectedSizes_, frame.size());
  ours = positionOurs && sizeOurs;
  frame_ = frame;
  return true;
}

}  // namespace tilora
