#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowObservation.h"

namespace tilora {

class SimWindow;

struct LaunchOptions {
  // An ordinary application with windows in the task bar; false for an agent or
  // background process.
  bool regular = true;
};

// A process of the simulated desktop. Only SimDesktop changes it, so that every
// change is announced.
class SimApplication : public TrackedApplication {
 public:
  SimApplication(std::optional<std::string> bundleId, bool regular)
      : bundleId_(std::move(bundleId)), regular_(regular) {}

  std::optional<std::string> bundleIdentifier() const override { return bundleId_; }
  // The most recently focused of its open windows.
  WindowRef mainWindow() const override;
  // Its known windows in the order they became known (creation order, unless a
  // window was on another space). A terminated application keeps the windows it
  // had, all invalid.
  std::vector<WindowRef> windows() const override;

  std::shared_ptr<SimWindow> simMainWindow() const;
  bool isRunning() const { return running_; }
  bool isRegular() const { return regular_; }

 private:
  friend class SimDesktop;

  void addWindow(const std::shared_ptr<SimWindow>& window) { windows_.push_back(window); }
  void removeWindow(const SimWindow& window);
  void focusWindow(const std::shared_ptr<SimWindow>& window);
  void terminate();

  std::optional<std::string> bundleId_;
  bool regular_;
  bool running_ = true;
  std::vector<std::shared_ptr<SimWindow>> windows_;
  // Open windows, the most recently focused last.
  std::vector<std::shared_ptr<SimWindow>> focusHistory_;
};

}  // namespace tilora
