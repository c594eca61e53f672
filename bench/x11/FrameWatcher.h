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
// reached an X client. It also keeps what happened to the children of the root
// window (the window managers' frames, and clients before they are framed) as
// the events told it, to say what a user saw of a new window.
class FrameWatcher {
 public:
  // A window's first showing: when the top-level window that holds it (its
  // frame, or the window itself while unframed) was mapped, and how often that
  // changed position or size afterwards until it stood at the target.
  struct Showing {
    Clock::time_point mapped;
    int moves = 0;
  };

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
  // The first window created at or after `since` that a window manager took
  // in (reparented); absent when none is by `since + timeout`.
  std::optional<xcb_window_t> waitForFramedWindow(Clock::time_point since,
                                                  std::chrono::milliseconds timeout);
  // The window's showing, once its top-level window is mapped and stands at
  // `target` (the moves are counted as far as they went when it does not by
  // `timeout`); absent when it is not mapped by then.
  std::optional<Showing> waitForShowing(xcb_window_t window, Rect target,
                                        std::chrono::milliseconds timeout);

 private:
  struct Sighting {
    Clock::time_point time;
    Rect frame;
  };
  // A child of the root window created, configured or mapped: its outer
  // geometry (border included) as the event gave it.
  struct TopLevelEvent {
    enum class Kind { created, configured, mapped } kind;
    Clock::time_point time;
    Rect geometry;
  };

  void run();
  void handle(xcb_generic_event_t* event, Clock::time_point time);
  void record(xcb_window_t window, Clock::time_point time);
  // Keeps the events of the root window's children, and which of them holds a
  // reparented client; forgets a window destroyed.
  void recordTopLevel(xcb_generic_event_t* event, Clock::time_point time);
  void recordTopLevel(xcb_window_t window, TopLevelEvent event);
  void recordFrameOf(xcb_window_t client);
  void forget(xcb_window_t window);
  xcb_window_t topLevelOf(xcb_window_t window);
  // Under the lock: the events of the window's top-level window, if any.
  const std::vector<TopLevelEvent>* topLevelEventsOf(xcb_window_t window) const;
  // Under the lock: the window's showing as far as the events go.
  std::optional<Showing> showingOf(xcb_window_t window, Rect target) const;
  bool standsAt(xcb_window_t window, Rect target) const;
  // Left, right, top and bottom; absent until the window has frame extents.
  std::optional<std::array<std::uint32_t, 4>> extentsOf(xcb_window_t window);

  ListeningConnection listening_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t frameExtents_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<xcb_window_t, std::vector<Sighting>> sightings_;
  std::map<xcb_window_t, std::vector<TopLevelEvent>> topLevelEvents_;
  // A reparented client's top-level window (its window manager's frame).
  std::map<xcb_window_t, xcb_window_t> frames_;
  std::thread thread_;
};

}  // namespace tilora::bench
