#pragma once

#include <xcb/xcb.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/WindowObservation.h"
#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11SizeHints.h"

namespace tilora {

class X11Application;

// A tracked client window, and the backend's one record of where it is. Only
// X11WindowObservation changes what it reports; X11WindowFrames reads it and
// notes the frames it asks for, so that the change they cause is told apart
// from others.
class X11Window : public TrackedWindow {
 public:
  X11Window(ClientProperties properties, X11SizeHints sizeHints,
            std::weak_ptr<X11Application> application, Point origin, bool mainCandidate);

  Uuid identity() const override { return identity_; }
  std::string title() const override { return properties_.title; }
  ApplicationRef application() const override;
  bool isFullscreen() const override { return fullscreen_; }
  bool isValid() const override { return valid_; }
  // The outer frame in program coordinates.
  Rect frame() const override { return frame_; }

  xcb_window_t id() const { return properties_.window; }
  std::shared_ptr<X11Application> x11Application() const { return application_.lock(); }
  // Normal and not transient for another window.
  bool isMainCandidate() const { return mainCandidate_; }
  // Where the window is on the root window, as the server last told.
  const ClientPlacement& placement() const { return properties_.placement; }
  // The sizes it allows itself, as it last set them.
  const X11SizeHints& sizeHints() const { return sizeHints_; }
  // Whether its frame changes are taken in: it is mapped and the window manager
  // has not withdrawn it. A window on its way out (hidden by its client, then
  // destroyed) loses its border and stands bare; that is no frame of it.
  bool followsFrame() const { return properties_.mapped && !withdrawn_; }
  // Maximized by the window manager, in one direction or both: a frame given
  // to the window holds only once it is out of that state.
  bool isMaximized() const { return maximized_; }
  // Made and not shown yet, and not among the known windows: a frame given to
  // it goes to the client window, so that its window manager shows it there.
  bool isAppearing() const { return appearing_; }

  // A frame this program asked for; a frame change that brings its position
  // or its size is this program's own.
  void expectFrame(Rect frame) const;
  // Where its program made it, for a window given a frame before it was shown,
  // until its window manager shows it or a frame is asked for it again: some
  // window managers (metacity) place a window when they first show it, after
  // they have listed it, unless a frame has been asked of them since.
  const std::optional<Rect>& madeAt() const { return madeAt_; }
  void placedBeforeShown() const { madeAt_ = frame_; }
  void forgetMadeAt() const { madeAt_.reset(); }

 private:
  friend class X11WindowObservation;

  // Takes in a new frame; true when it differs from the old one. `ours` tells
  // whether it is what this program asked for.
  bool moveTo(Rect frame, bool& ours);

  Uuid identity_ = Uuid::random();
  ClientProperties properties_;
  X11SizeHints sizeHints_;
  std::weak_ptr<X11Application> application_;
  Rect frame_;
  bool mainCandidate_;
  bool fullscreen_ = false;
  bool maximized_ = false;
  bool valid_ = true;
  bool withdrawn_ = false;
  bool appearing_ = false;
  // The latest positions and sizes asked for, oldest first.
  mutable std::deque<Point> expectedPositions_;
  mutable std::deque<Size> expectedSizes_;
  mutable std::optional<Rect> madeAt_;
};

}  // namespace tilora
