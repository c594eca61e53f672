#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ListeningConnection.h"

namespace tilora::bench {

// Watches, from a connection and a thread of its own, the override-redirect
// windows on the root window being mapped and unmapped: switcher popups and
// overlays. Each event is stamped when it is read.
class MapWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  explicit MapWatcher(const std::string& display);
  ~MapWatcher();
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;

  // When such a window was first mapped at or after `since`; absent when none
  // is by `since + timeout`.
  std::optional<Clock::time_point> waitForMap(Clock::time_point since,
                                              std::chrono::milliseconds timeout);
  // Waits until every such window mapped is unmapped again; false when one
  // stays by the timeout.
  bool waitUntilNoneMapped(std::chrono::milliseconds timeout);

 private:
  void run();

  ListeningConnection listening_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Clock::time_point> maps_;
  std::vector<xcb_window_t> mapped_;
  std::thread thread_;
};

}  // namespace tilora::bench
