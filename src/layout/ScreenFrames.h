#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/Desktop.h"
#include "layout/ScreenSnapshot.h"
#include "platform/Geometry.h"
#include "platform/Uuid.h"

namespace tilora {

// The layout engine's one contact with screens and with moving windows. Every
// rectangle it hands out is in program coordinates: origin at the primary
// screen's top-left corner, y downwards. Main thread only.
class ScreenFrames {
 public:
  explicit ScreenFrames(Desktop& desktop) : desktop_(desktop) {}

  // A screen's full or visible frame (root-window coordinates) in program
  // coordinates. Unchanged when no screen is connected.
  Rect flippedRect(Rect native) const;

  // How remembered layouts name a screen: its display UUID; none for a screen
  // without a display number.
  static std::optional<std::string> screenIdentity(const NativeScreen& screen);
  // The identity of the display behind a tracked screen; none when there is no
  // such display or it cannot be identified.
  std::optional<std::string> screenIdentity(const TrackedScreen& screen) const;
  // How rules name a screen: the name users see for it.
  static std::string screenDisplayName(const NativeScreen& screen);
  // The first screen, in the system's order, with this identity.
  std::optional<NativeScreen> screenWithIdentity(std::string_view identity) const;
  // The screen after this one in the system's order, the first after the last;
  // none when the screen is not connected.
  std::optional<NativeScreen> nextScreen(const NativeScreen& screen) const;
  // The visible frame of the display behind a tracked screen; none when the
  // screen has no display.
  std::optional<Rect> visibleFrameOf(const TrackedScreen& screen) const;
  ScreenSnapshot screenSnapshot() const;

  // The tracked screen of the screen that holds the largest part of the window
  // (the first in the system's order on a tie); of the screen holding its
  // centre when no screen holds any of it (an empty window); of the main screen
  // when none holds that either. Null when there is none or the window's
  // position cannot be read.
  ScreenRef screenOfWindow(const TrackedWindow& window) const;
  // The usable area of the window's screen.
  Rect windowScreenVisibleFrame(const TrackedWindow& window) const;

  Rect windowFrame(const TrackedWindow& window) const;
  // The frame as fractions of the visible frame of the window's screen.
  Rect windowRelativeFrame(const TrackedWindow& window) const;
  // The frame with its origin relative to the visible frame's top-left corner.
  Rect windowFrameInScreen(const TrackedWindow& window) const;

  // Moves and sizes the window to `target`, then pulls a window that would not
  // take the target back inside its screen's visible frame. Returns the frame
  // the window ended with.
  Rect applyWindowFrame(Rect target, const TrackedWindow& window);
  // Activates the window alone, in one step: its application comes to the
  // front with it as its main window, and no other window of the application
  // is activated on the way. Returns whether that succeeded.
  bool raiseWindow(const WindowRef& window);
  // Raises the first known window with this identity, if any.
  void raiseWindowWithIdentity(const Uuid& identity);

 private:
  std::optional<NativeScreen> nativeScreenOf(const TrackedScreen& screen) const;
  // The screen a window with this frame belongs to, as screenOfWindow says.
  std::optional<NativeScreen> screenHolding(Rect frame) const;
  // The flipped visible frame of the window's screen, when that screen has a display.
  std::optional<Rect> visibleFrameOfWindowScreen(const TrackedWindow& window) const;

  Desktop& desktop_;
};

}  // namespace tilora
