#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WindowObservation.h"
#include "platform/x11/X11ClientProperties.h"

namespace tilora {

class X11Window;

// The windows of one process. Only X11WindowObservation changes it.
class X11Application : public TrackedApplication {
 public:
  // `first` is the first window seen of it.
  X11Application(std::string key, std::optional<std::string> bundleId,
                 const ClientProperties& first)
      : key_(std::move(key)),
        bundleId_(std::move(bundleId)),
        className_(first.className),
        clientLeader_(first.clientLeader) {}

  std::optional<std::string> bundleIdentifier() const override { return bundleId_; }
  // The most recently active of its normal, non-transient windows; the first
  // of them while none has been active; null when it has none.
  WindowRef mainWindow() const override;
  // Its open windows in the order they became known. A terminated application
  // keeps the windows it had, all invalid.
  std::vector<WindowRef> windows() const override;

  const std::string& key() const { return key_; }
  // Whether a window of the same key is one of its windows: it agrees with the
  // first window on its WM_CLASS class or its client leader.
  bool admits(const ClientProperties& window) const {
    return window.agreesWith(className_, clientLeader_);
  }

 private:
  friend class X11WindowObservation;

  std::shared_ptr<X11Window> main() const;
  void add(const std::shared_ptr<X11Window>& window) { windows_.push_back(window); }
  void remove(const X11Window& window);
  void activate(const std::shared_ptr<X11Window>& window);
  bool hasOpenWindows() const;

  std::string key_;
  std::optional<std::string> bundleId_;
  std::string className_;
  xcb_window_t clientLeader_;
  std::vector<std::shared_ptr<X11Window>> windows_;
  // Windows in the order they were last active, the most recent last.
  std::vector<std::shared_ptr<X11Window>> activeHistory_;
};

}  // namespace tilora
