/*
 * Holds a simulated window's state, keeping its size at or above the minimum size. It can also
 * move the window together with its saved windowed frame.
 */
#include "platform/sim/SimWindow.h"

#include <algorithm>
#include <utility>

#include "platform/sim/SimApplication.h"

namespace tilora {

SimWindow::SimWindow(std::weak_ptr<SimApplication> application, std::string title, Rect frame,
                     Size minSize, int space)
    : title_(std::move(title)),
      application_(std::move(application)),
      minSize_(minSize),
      space_(space) {
  // The initial frame is clamped too, keeping the origin. For example, a minimum of 200x100 with
  // 150x300 requested gives 200x300.
  frame_ = Rect::from(frame.origin(), acceptedSize(frame.size()));
}

std::shared_ptr<TrackedApplication> SimWindow::application() const {
  // Null once the application has been destroyed, because only a weak pointer is held.
  return application_.lock();
}

Size SimWindow::acceptedSize(Size requested) const {
  return {std::max(requested.width, minSize_.width), std::max(requested.height, minSize_.height)};
}

void SimWindow::shift(Point offset) {
  auto moved = [offset](Rect r) { return Rect{r.x + offset.x, r.y + offset.y, r.width, r.height}; };
  frame_ = moved(frame_);
  // The saved frame moves as well, so leaving full-screen mode returns the window to its shifted
  // place.
  if (windowedFrame_) windowedFrame_ = moved(*windowedFrame_);
}

}  // namespace tilora
