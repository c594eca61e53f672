/*
 * Records, on a thread of its own, what the X server reports about the root window's children and
 * about clients that gain frame extents, and lets the benchmark thread wait on those records. The
 * constructor subscribes to the root's substructure events and starts run, which stamps each event
 * when it is read and passes it to handle. handle first logs the raw top-level event, then reads
 * the current outer frame of each client it tracks. sightings_, topLevelEvents_ and frames_ are
 * shared between that thread and the wait methods under mutex_, and every change notifies changed_
 * so waiters check again.
 */
#include "FrameWatcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tilora::bench {

FrameWatcher::FrameWatcher(const std::string& display)
    : listening_(display, "the frame watcher"),
      connection_(listening_.raw()),
      root_(listening_.root()),
      frameExtents_(listening_.intern("_NET_FRAME_EXTENTS")) {
  // The round trip through GetInputFocus returns only after the server has applied this event
  // mask, so a window created after the constructor returns is reported.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  // The thread starts last, once every member it reads is set.
  thread_ = std::thread([this] { run(); });
}

FrameWatcher::~FrameWatcher() {
  // run blocks in xcb_wait_for_event and returns only on the wake event, so the join below can end
  // only after this.
  listening_.wake();
  thread_.join();
}

void FrameWatcher::run() {
  // xcb returns a null event once the connection breaks, which also ends the thread.
  while (auto event = owned(xcb_wait_for_event(connection_))) {
    // The time is taken before frameOf's round trips, so a sighting's time is when the news was
    // read.
    const auto time = Clock::now();
    if (listening_.isWake(*event)) return;
    handle(event.get(), time);
  }
}

void FrameWatcher::handle(xcb_generic_event_t* event, Clock::time_point time) {
  // Every event is logged as a top-level event first; the switch below tracks client frames only.
  recordTopLevel(event, time);
  // Masking with 0x7f clears the bit that marks events sent with SendEvent, so those count too.
  switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      // Override-redirect windows such as menus and popups are skipped; window manager frames
      // still pass here.
      if (created->parent != root_ || created->override_redirect) return;
      // Frames come and go too: only windows that get frame extents count,
      // and those are the clients.
      const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
      // StructureNotify brings the window's own ConfigureNotify wherever it is reparented, and
      // PropertyChange brings its _NET_FRAME_EXTENTS updates.
      xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
      // This first sighting carries the CreateNotify time, which createdAt and waitForFramedWindow
      // take as the creation time.
      record(created->window, time);
      return;
    }
    case XCB_CONFIGURE_NOTIFY:
      // ConfigureNotify comes both through the root's substructure mask and through a client's own
      // structure mask; either way the window named is recorded.
      record(reinterpret_cast<xcb_configure_notify_event_t*>(event)->window, time);
      return;
    case XCB_PROPERTY_NOTIFY: {
      auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
      // New extents change the outer frame even when the client itself does not move.
      if (property->atom == frameExtents_) record(property->window, time);
      return;
    }
    default:
      return;
  }
}

void FrameWatcher::record(xcb_window_t window, Clock::time_point time) {
  // The server round trips happen before the lock is taken, so waiters are not held up by them.
  const Rect frame = frameOf(window);
  std::lock_guard lock(mutex_);
  sightings_[window].push_back({time, frame});
  changed_.notify_all();
}

namespace {

// A window's geometry with its border on every side.
template <typename Event>
Rect outerGeometry(const Event& event) {
  // The border counts on both sides: a 600 by 400 window with a border of 1 gives 602 by 402.
  const double border = 2.0 * event.border_width;
  return {double(event.x), double(event.y), event.width + border, event.height + border};
}

}  // namespace

void FrameWatcher::recordTopLevel(xcb_generic_event_t* event, Clock::time_point time) {
  using Kind = TopLevelEvent::Kind;
  switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const auto& created = *reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (created.parent == root_) {
        recordTopLevel(created.window, {Kind::created, time, outerGeometry(created)});
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configured = *reinterpret_cast<xcb_configure_notify_event_t*>(event);
      // Only the copy reported to the root carries event == root_; the copy from a client's own
      // structure mask names the client, so only root children are logged here.
      if (configured.event == root_) {
        recordTopLevel(configured.window, {Kind::configured, time, outerGeometry(configured)});
      }
      return;
    }
    case XCB_MAP_NOTIFY: {
      const auto& mapped = *reinterpret_cast<xcb_map_notify_event_t*>(event);
      // MapNotify has no geometry; the other recordTopLevel fills it in.
      if (mapped.event == root_) recordTopLevel(mapped.window, {Kind::mapped, time, {}});
      return;
    }
    case XCB_REPARENT_NOTIFY:
      // recordFrameOf maps the reparented window to whichever root child holds it now, or to
      // itself when it went back to the root.
      recordFrameOf(reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window);
      return;
    case XCB_DESTROY_NOTIFY:
      forget(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
      return;
    default:
      return;
  }
}

// A map keeps the geometry the window had.
void FrameWatcher::recordTopLevel(xcb_window_t window, TopLevelEvent event) {
  std::lock_guard lock(mutex_);
  auto& events = topLevelEvents_[window];
  // A map takes the latest known geometry; a map with no earlier event keeps an empty Rect.
  if (event.kind == TopLevelEvent::Kind::mapped && !events.empty()) {
    event.geometry = events.back().geometry;
  }
  events.push_back(event);
  changed_.notify_all();
}

void FrameWatcher::recordFrameOf(xcb_window_t client) {
  // The tree walk's round trips happen before the lock is taken.
  const xcb_window_t frame = topLevelOf(client);
  std::lock_guard lock(mutex_);
  frames_[client] = frame;
  changed_.notify_all();
}

// The server gives the ids of a program that has ended to the next one.
void FrameWatcher::forget(xcb_window_t window) {
  std::lock_guard lock(mutex_);
  sightings_.erase(window);
  topLevelEvents_.erase(window);
  frames_.erase(window);
}

xcb_window_t FrameWatcher::topLevelOf(xcb_window_t window) {
  while (true) {
    auto tree =
        owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    // A failed query, as for a window already gone, ends the walk at the window itself.
    if (!tree || tree->parent == root_ || tree->parent == XCB_NONE) return window;
    window = tree->parent;
  }
}

Rect FrameWatcher::frameOf(xcb_window_t window) {
  // Both requests go out before either reply is read, so their round trips overlap.
  auto geometry = xcb_get_geometry(connection_, window);
  auto position = xcb_translate_coordinates(connection_, window, root_, 0, 0);
  // Without extents the frame counts as the bare client.
  const auto sides = extentsOf(window).value_or(std::array<std::uint32_t, 4>{});
  auto geometryReply = owned(xcb_get_geometry_reply(connection_, geometry, nullptr));
  auto positionReply = owned(xcb_translate_coordinates_reply(connection_, position, nullptr));
  // A missing reply, as for a destroyed window, gives an empty Rect.
  if (!geometryReply || !positionReply) return {};
  // Example: a client at 100,120 of 600x400 with extents 1,1,20,1 gives a frame at 99,100 of
  // 602x421.
  return {double(positionReply->dst_x) - sides[0], double(positionReply->dst_y) - sides[2],
          double(geometryReply->width) + sides[0] + sides[1],
          double(geometryReply->height) + sides[2] + sides[3]};
}

std::optional<Size> FrameWatcher::decorationOf(xcb_window_t window) {
  const auto sides = extentsOf(window);
  if (!sides) return std::nullopt;
  // Extents 1,1,20,1 give a decoration of 2 by 21.
  return Size{double((*sides)[0] + (*sides)[1]), double((*sides)[2] + (*sides)[3])};
}

std::optional<std::array<std::uint32_t, 4>> FrameWatcher::extentsOf(xcb_window_t window) {
  auto reply = owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, frameExtents_, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  std::array<std::uint32_t, 4> sides{};
  // The length is in bytes, so only exactly four 32-bit values are accepted.
  if (!reply || xcb_get_property_value_length(reply.get()) != sizeof sides) return std::nullopt;
  std::memcpy(sides.data(), xcb_get_property_value(reply.get()), sizeof sides);
  return sides;
}

std::optional<Clock::time_point> FrameWatcher::waitForFrame(xcb_window_t window, Rect target,
                                                            Clock::time_point since,
                                                            std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<Clock::time_point> reached;
  // The predicate is checked before waiting, so a match already recorded returns at once; the
  // deadline counts from since, not from now.
  changed_.wait_until(lock, since + timeout, [&] {
    for (const auto& sighting : sightings_[window]) {
      // Each list is in arrival order, so the earliest matching sighting is returned; Rects must
      // be exactly equal.
      if (sighting.time >= since && sighting.frame == target) {
        reached = sighting.time;
        return true;
      }
    }
    return false;
  });
  return reached;
}

std::optional<FrameWatcher::Showing> FrameWatcher::waitForShowing(
    xcb_window_t window, Rect target, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return standsAt(window, target); });
  // The showing is built even after a timeout, with the moves counted so far.
  return showingOf(window, target);
}

std::optional<xcb_window_t> FrameWatcher::waitForFramedWindow(Clock::time_point since,
                                                              std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<xcb_window_t> found;
  changed_.wait_until(lock, since + timeout, [&] {
    // std::map iterates by window id, so when several clients qualify the lowest id is returned.
    for (const auto& [client, frame] : frames_) {
      const auto sightings = sightings_.find(client);
      // The front sighting is the creation one, so this checks the client was created at or after
      // since.
      if (sightings != sightings_.end() && !sightings->second.empty() &&
          sightings->second.front().time >= since) {
        found = client;
        return true;
      }
    }
    return false;
  });
  return found;
}

const std::vector<FrameWatcher::TopLevelEvent>* FrameWatcher::topLevelEventsOf(
    xcb_window_t window) const {
  const auto frame = frames_.find(window);
  // A reparented client is judged by its frame's events; an unframed one by its own.
  const auto events = topLevelEvents_.find(frame == frames_.end() ? window : frame->second);
  return events == topLevelEvents_.end() ? nullptr : &events->second;
}

bool FrameWatcher::standsAt(xcb_window_t window, Rect target) const {
  const auto* events = topLevelEventsOf(window);
  if (!events) return false;
  const bool mapped = std::any_of(events->begin(), events->end(), [](const auto& event) {
    return event.kind == TopLevelEvent::Kind::mapped;
  });
  // The window must have been mapped at some point, and its latest geometry must be the target.
  return mapped && events->back().geometry == target;
}

std::optional<FrameWatcher::Showing> FrameWatcher::showingOf(xcb_window_t window,
                                                             Rect target) const {
  const auto* events = topLevelEventsOf(window);
  if (!events) return std::nullopt;
  std::optional<Showing> showing;
  Rect shown;
  // Events before the map only track the geometry; the map opens the showing with that geometry;
  // each later configure to a new geometry counts as a move, until it stands at the target.
  // Example: moved to the target before its map gives 0 moves; mapped at kStart, then moved to the
  // target gives 1.
  for (const auto& event : *events) {
    if (showing && shown == target) break;
    if (!showing) {
      if (event.kind == TopLevelEvent::Kind::mapped) showing = Showing{event.time};
      shown = event.geometry;
    } else if (event.kind == TopLevelEvent::Kind::configured && event.geometry != shown) {
      ++showing->moves;
      shown = event.geometry;
    }
  }
  return showing;
}

std::optional<Clock::time_point> FrameWatcher::createdAt(xcb_window_t window) {
  std::lock_guard lock(mutex_);
  const auto found = sightings_.find(window);
  if (found == sightings_.end() || found->second.empty()) return std::nullopt;
  // The front sighting is the one stamped at CreateNotify.
  return found->second.front().time;
}

}  // namespace tilora::bench
