#pragma once

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ListeningConnection.h"
#include "platform/Geometry.h"

namespace tilora::bench {

using Clock = std::chrono::steady_clock;

// Watches the outer frames of top-level windows from a connection of its own,
// on a thread of its own: every window created from now on, as a window
// manager or a tool moves it. Each ConfigureNotify is stamped when it is read,
// before the frame is asked for, so a frame's time is when the news of it
// reached an X client.
class FrameWatcher {
 public:
  explicit FrameWatcher(const std::string& display);
  ~FrameWatcher();
  FrameWatcher(const FrameWatcher&) = delete;
  FrameWatcher& operator=(const FrameWatcher&) = delete;

  // When the window's outer frame was first `target` at or after `since`;
  // absent when it is not by `since + timeout`.
  std::optional<Clock::time_point> waitForFrame(xcb_window_t window, Rect target,
                                                Clock::time_point since,
                                                std::chrono::milliseconds timeout);
  // When the window was created; absent for a window made before the watcher.
  std::optional<Clock::time_point> createdAt(xcb_window_t window);
  // The outer frame as it stands now (client geometry plus the frame extents).
  Rect frameOf(xcb_window_t window);
  // What the window manager's frame adds to the client's width and height;
  // absent until it has framed the window.
  std::optional<Size> decorationOf(xcb_window_t window);

 private:
  struct Sighting {
    Clock::time_point time;
    Rect frame;
  };

  void run();
  void handle(xcb_generic_event_t* event, Clock::time_point time);
  void record(xcb_window_t window, Clock::time_point time);
  // Left, right, top and bottom; absent until the window has frame extents.
  std::optional<std::array<std::uint32_t, 4>> extentsOf(xcb_window_t window);

  ListeningConnection listening_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t frameExtents_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<xcb_window_t, std::vector<Sighting>> sightings_;
  std::thread thread_;
};

}  // namespace tilora::bench
