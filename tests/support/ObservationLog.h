#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowObservation.h"

namespace tilora::testing {

// Subscribes to window observation and writes each event it receives as a
// line ("created external Notes"), in order, so that a test can compare the
// whole sequence or wait for one line. Frame changes also keep their frames.
class ObservationLog {
 public:
  struct FrameChange {
    bool external;
    Rect oldFrame;
    Rect newFrame;
  };

  // `source` is anything events are subscribed to: an ObservationState, or a
  // simulated desktop.
  template <typename Source>
  explicit ObservationLog(Source& source) {
    source.subscribe(handlers());
  }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  void clear() { lines_.clear(); }
  // The lines received since the last call (or clear).
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

  const std::vector<FrameChange>& frameChanges() const { return frameChanges_; }

 private:
  static std::string origin(bool external) { return external ? "external " : "program "; }
  static std::string name(const WindowRef& window) { return window->title(); }
  static std::string name(const ApplicationRef& application) {
    return application ? application->bundleIdentifier().value_or("(no identifier)") : "(none)";
  }

  ObservationHandlers handlers() {
    ObservationHandlers h;
    h.windowCreated = [this](bool external, const WindowRef& w) {
      lines_.push_back("created " + origin(external) + name(w));
    };
    h.windowFrameChanged = [this](bool external, const WindowRef& w, Rect oldFrame, Rect newFrame) {
      lines_.push_back("frame " + origin(external) + name(w));
      frameChanges_.push_back({external, oldFrame, newFrame});
    };
    h.windowDestroyed = [this](bool external, const WindowRef& w) {
      lines_.push_back("destroyed " + origin(external) + name(w));
    };
    h.windowTitleChanged = [this](const WindowRef& w) { lines_.push_back("title " + name(w)); };
    h.applicationLaunched = [this](bool external, const ApplicationRef& a) {
      lines_.push_back("launched " + origin(external) + name(a));
    };
    h.applicationTerminated = [this](const ApplicationRef& a) {
      lines_.push_back("terminated " + name(a));
    };
    h.frontmostApplicationChanged = [this] { lines_.push_back("frontmost"); };
    h.mainWindowChanged = [this](const ApplicationRef& a) { lines_.push_back("main " + name(a)); };
    h.screenLayoutChanged = [this] { lines_.push_back("screens"); };
    h.spaceChanged = [this] { lines_.push_back("space"); };
    return h;
  }

  std::vector<std::string> lines_;
  std::vector<FrameChange> frameChanges_;
};

}  // namespace tilora::testing
