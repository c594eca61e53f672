/*
 * Selects substructure notifications on the root through its own connection and reads them on a
 * background thread. That thread records, under one mutex, the read time of every
 * override-redirect map and the list of such windows still mapped, then notifies the condition
 * variable that both waits block on. The destructor ends the thread with the connection's wake
 * event and joins it.
 */
#include "MapWatcher.h"

#include <algorithm>
#include <cstdlib>

namespace tilora::bench {

MapWatcher::MapWatcher(const std::string& display) : listening_(display, "the map watcher") {
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(listening_.raw(), listening_.root(), XCB_CW_EVENT_MASK, &mask);
  // The round trip makes sure the event mask is in force before the thread starts and before the
  // caller acts, so no later map goes unseen.
  std::free(
      xcb_get_input_focus_reply(listening_.raw(), xcb_get_input_focus(listening_.raw()), nullptr));
  thread_ = std::thread([this] { run(); });
}

MapWatcher::~MapWatcher() {
  listening_.wake();
  thread_.join();
}

void MapWatcher::run() {
  // The loop also ends when `xcb_wait_for_event` returns null, which happens when the connection
  // fails.
  while (auto event = owned(xcb_wait_for_event(listening_.raw()))) {
    // The stamp is taken before the mutex is locked, so contention with waiters does not delay it.
    const auto time = Clock::now();
    if (listening_.isWake(*event)) return;
    const auto type = event->response_type & 0x7f;
    std::lock_guard lock(mutex_);
    if (type == XCB_MAP_NOTIFY) {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (map->event != listening_.root() || !map->override_redirect) continue;
      // Stamps are never removed; `waitForMap` filters them by time.
      maps_.push_back(time);
      mapped_.push_back(map->window);
    } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
      // Both events carry the window in the same place.
      auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event.get());
      // Removes every copy of the window, and does nothing for windows never recorded.
      std::erase(mapped_, unmap->window);
    }
    // Wakes waiters after any event, so they recheck their predicates.
    changed_.notify_all();
  }
}

std::optional<MapWatcher::Clock::time_point> MapWatcher::waitForMap(
    Clock::time_point since, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<Clock::time_point> mapped;
  changed_.wait_until(lock, since + timeout, [&] {
    // Stamps are in arrival order, so this is the earliest at or after `since`: stamps 5, 12 and
    // 20 ms with `since` at 10 give 12.
    auto found = std::find_if(maps_.begin(), maps_.end(), [&](auto t) { return t >= since; });
    if (found != maps_.end()) mapped = *found;
    return mapped.has_value();
  });
  return mapped;
}

bool MapWatcher::waitUntilNoneMapped(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns true at once when nothing is mapped.
  return changed_.wait_for(lock, timeout, [&] { return mapped_.empty(); });
}

}  // namespace tilora::bench
