#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "platform/Uuid.h"

namespace tilora {

class TrackedApplication;

// A top-level window of another application, tracked for as long as it lives.
// Frames are in the program's coordinates (origin at the primary screen's
// top-left corner, y downwards).
class TrackedWindow {
 public:
  virtual ~TrackedWindow() = default;

  // Stable for the window's life, never reused.
  virtual Uuid identity() const = 0;
  virtual std::string title() const = 0;
  virtual std::shared_ptr<TrackedApplication> application() const = 0;
  virtual bool isFullscreen() const = 0;
  // False once the window is gone.
  virtual bool isValid() const = 0;
  // The frame as the observation layer last saw it.
  virtual Rect frame() const = 0;
};

// All windows of one program.
class TrackedApplication {
 public:
  virtual ~TrackedApplication() = default;

  virtual std::optional<std::string> bundleIdentifier() const = 0;
  // The most recently active normal window; null when there is none.
  virtual std::shared_ptr<TrackedWindow> mainWindow() const = 0;
  virtual std::vector<std::shared_ptr<TrackedWindow>> windows() const = 0;
};

// A screen as the observation layer knows it.
class TrackedScreen {
 public:
  virtual ~TrackedScreen() = default;

  // The display services' screen behind it, if any.
  virtual std::optional<ScreenId> nativeScreen() const = 0;
  // The usable area as the observation layer reports it, in program coordinates.
  virtual Rect applicationFrame() const = 0;
};

using WindowRef = std::shared_ptr<TrackedWindow>;
using ApplicationRef = std::shared_ptr<TrackedApplication>;
using ScreenRef = std::shared_ptr<TrackedScreen>;

// One handler per event kind; an empty handler ignores its events. `external`
// tells whether someone other than this program caused the change.
struct ObservationHandlers {
  std::function<void(bool external, const WindowRef&)> windowCreated;
  // A window its program has made and not shown yet, with its application
  // known: a frame given to it is where it will first be shown. It is not
  // among the known windows and may be told again as its program prepares it.
  // Once shown, windowCreated tells of it (some backends tell of it as a new
  // window and this one turns invalid).
  std::function<void(const WindowRef&)> windowAppearing;
  std::function<void(bool external, const WindowRef&, Rect oldFrame, Rect newFrame)>
      windowFrameChanged;
  std::function<void(bool external, const WindowRef&)> windowDestroyed;
  std::function<void(const WindowRef&)> windowTitleChanged;
  std::function<void(bool external, const ApplicationRef&)> applicationLaunched;
  std::function<void(const ApplicationRef&)> applicationTerminated;
  std::function<void()> frontmostApplicationChanged;
  std::function<void(const ApplicationRef&)> mainWindowChanged;
  std::function<void()> screenLayoutChanged;
  std::function<void()> spaceChanged;
};

// What the observation layer knows once it is ready.
class ObservationState {
 public:
  virtual ~ObservationState() = default;

  virtual std::vector<WindowRef> knownWindows() const = 0;
  virtual ApplicationRef frontmostApplication() const = 0;
  virtual std::vector<ScreenRef> screens() const = 0;
  // Handlers run on the main thread, for the life of the process.
  virtual void subscribe(ObservationHandlers handlers) = 0;
};

class WindowObservation {
 public:
  struct Result {
    std::shared_ptr<ObservationState> state;  // null on failure
    std::string error;
  };

  virtual ~WindowObservation() = default;

  // Starts tracking; `done` runs once, later, on the main thread.
  virtual void initialize(std::function<void(Result)> done) = 0;
};

}  // namespace tilora
