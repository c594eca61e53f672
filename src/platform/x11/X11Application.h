#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WindowObservation.h"

namespace tilora {

class X11Window;

// The windows of one process. Only X11WindowObservation changes it.
class X11Application : public TrackedApplication {
 public:
  X11Application(std::string key, std::optional<std::string> bundleId)
      : key_(std::move(key)), bundleId_(std::move(bundleId)) {}

  std::optional<std::string> bundleIdentifier() const override { return bundleId_; }
  // The most recently active of its normal, non-transient windows; the first
  // of them while none has been active; null when it has none.
  WindowRef mainWindow() const override;
  // Its open windows in the order they became known. A terminated application
  // keeps the windows it had, all invalid.
  std::vector<WindowRef> windows() const override;

  const std::string& key() const { return key_; }

 private:
  friend class X11WindowObservation;

  std::shared_ptr<X11Window> main() const;
  void add(const std::shared_ptr<X11Window>& window) { windows_.push_back(window); }
  void remove(const X11Window& window);
  void activate(const std::shared_ptr<X11Window>& window);
  bool hasOpenWindows() const;

  std::string key_;
  std::optional<std::string> bundleId_;
  std::vector<std::shared_ptr<X11Window>> windows_;
  // Windows in the order they were last active, the most recent last.
  std::vector<std::shared_ptr<X11Window>> activeHistory_;
};

}  // namespace tilora
