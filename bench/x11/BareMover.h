#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <thread>

#include "ListeningConnection.h"
#include "platform/Geometry.h"

namespace tilora::bench {

// The least a program outside the window manager can do for a layout key: a
// passive grab of Control-Alt-<key>, and on each press one round trip for the
// active window and one _NET_MOVERESIZE_WINDOW that puts its outer frame at
// `target`. It runs on a connection and a thread of its own.
class BareMover {
 public:
  BareMover(const std::string& display, std::uint8_t keycode, Rect target, Size decoration);
  ~BareMover();
  BareMover(const BareMover&) = delete;
  BareMover& operator=(const BareMover&) = delete;

 private:
  void run();
  void moveActiveWindow();

  ListeningConnection listening_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t activeWindow_;
  xcb_atom_t moveResize_;
  Rect target_;
  Size decoration_;
  std::thread thread_;
};

}  // namespace tilora::bench
