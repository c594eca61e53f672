#pragma once

#include <xcb/xcb.h>

#include <string>

#include "x11/support/ChildProcess.h"

namespace tilora::testing {

// Our test client (tilora_test_client) on a display, driven line by line.
// Every command returns once the X server has handled it.
class TestClient {
 public:
  explicit TestClient(const std::string& display);
  ~TestClient();

  // Opens a window; `options` as the client takes them ("class=notes,Notes
  // pid=self geometry=400x300+10+20"). Its window id.
  xcb_window_t open(const std::string& name, const std::string& options = "");
  void setTitle(const std::string& name, const std::string& title);
  // Maps a window opened with the option "unmapped".
  void show(const std::string& name);
  // Withdraws the window as toolkits hide one (unmapped, and the window manager told).
  void hide(const std::string& name);
  // Asks the window manager to minimize the window.
  void iconify(const std::string& name);
  void close(const std::string& name);
  // Ends the client and with it its connection: every window it had is gone.
  void quit();

 private:
  std::string send(const std::string& line);

  ChildProcess process_;
};

}  // namespace tilora::testing
