#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/WindowObservation.h"

namespace tilora {

class SimApplication;

struct WindowOptions {
  // The window refuses to be made smaller than this, by anyone.
  Size minSize;
  // Opens in full-screen mode, covering its screen.
  bool fullscreen = false;
  // The space (virtual desktop) the window opens on; the current one when absent.
  std::optional<int> space;
};

// A window of the simulated desktop. Only SimDesktop changes it, so that every
// change is announced.
class SimWindow : public TrackedWindow {
 public:
  SimWindow(std::weak_ptr<SimApplication> application, std::string title, Rect frame, Size minSize,
            int space);

  Uuid identity() const override { return identity_; }
  std::string title() const override { return title_; }
  std::shared_ptr<TrackedApplication> application() const override;
  bool isFullscreen() const override { return windowedFrame_.has_value(); }
  bool isValid() const override { return valid_; }
  Rect frame() const override { return frame_; }

  std::shared_ptr<SimApplication> simApplication() const { return application_.lock(); }
  int space() const { return space_; }
  // The size the window takes when asked for `requested`.
  Size acceptedSize(Size requested) const;

 private:
  friend class SimDesktop;

  void shift(Point offset);

  Uuid identity_ = Uuid::random();
  std::string title_;
  std::weak_ptr<SimApplication> application_;
  Rect frame_;
  Size minSize_;
  int space_;
  bool valid_ = true;
  // While in full-screen mode: the frame to return to.
  std::optional<Rect> windowedFrame_;
};

}  // namespace tilora
