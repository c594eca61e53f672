#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/X11Connection.h"
#include "support/TempDir.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/WindowManager.h"

namespace tilora::testing {

// An Xvfb server of its own, on a free display number, with a 2560×1600 root
// window, optionally running a window manager (Openbox with the tests'
// rc.xml, the others with their defaults, in a home folder of their own).
// Ended with the object.
class XServer {
 public:
  static constexpr int kWidth = 2560;
  static constexpr int kHeight = 1600;

  // `extraArguments` go to Xvfb ("-extension", "RANDR" to run without RandR).
  explicit XServer(std::vector<std::string> extraArguments = {});
  ~XServer();

  // ":N".
  const std::string& display() const { return display_; }
  // Runs a program with DISPLAY set to this server and waits for it; its exit status.
  int run(std::vector<std::string> arguments) const;
  // Sets RandR monitors with xrandr: each "NAME W/MMWxH/MMH+X+Y OUTPUT" ("*NAME"
  // for the primary one; OUTPUT "none" for a monitor without outputs). The
  // output "screen" is Xvfb's only one.
  void setMonitors(const std::vector<std::string>& monitors) const;
  // Replaces the monitor of the same name (as setMonitors describes it), in one go.
  void replaceMonitor(const std::string& monitor) const;
  // Starts the window manager and waits until it announces itself as the
  // EWMH window manager and takes in new windows.
  void startWindowManager(WindowManager manager = WindowManager::openbox);

 private:
  // Starts a session bus; its address.
  std::string startSessionBus();
  static void waitUntilManaging(X11Connection& connection,
                                std::chrono::steady_clock::time_point deadline);
  // Reads events until `condition` holds; false when it does not by `deadline`.
  static bool waitFor(X11Connection& connection, std::chrono::steady_clock::time_point deadline,
                      const std::function<bool()>& condition);

  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  // A session bus of the window manager's own, when it needs one.
  std::unique_ptr<ChildProcess> bus_;
  // The window manager's home folder: some write their settings there.
  TempDir home_;
  std::string display_;
};

}  // namespace tilora::testing
