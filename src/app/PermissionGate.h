#pragma once

#include <functional>
#include <string>
#include <utility>

#include "arch/Cancellable.h"
#include "arch/Scheduler.h"
#include "platform/Trust.h"

namespace tilora {

// What stands for the first-run window until it exists: a program started
// before its window manager (an autostart race at login) says once what is
// missing and that it waits, asks for trust again every second, and runs the
// set-up once it is trusted. Main thread only.
class PermissionGate {
 public:
  static constexpr double kCheckInterval = 1.0;

  struct Links {
    Trust& trust;
    Scheduler& mainQueue;
    // Tells the user, in one line.
    std::function<void(const std::string&)> say;
    std::function<void()> setUpServices;
  };

  explicit PermissionGate(Links links) : links_(std::move(links)) {}
  ~PermissionGate() { check_.cancel(); }
  PermissionGate(const PermissionGate&) = delete;
  PermissionGate& operator=(const PermissionGate&) = delete;

  // Starts waiting; while it waits, a second call does nothing.
  void show(const std::string& whatIsMissing);
  bool isWaiting() const { return waiting_; }

 private:
  void checkLater();
  void check();

  Links links_;
  Cancellable check_;
  bool waiting_ = false;
};

}  // namespace tilora
