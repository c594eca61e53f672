/*
 * Watches a test X display from a connection of its own and drives it as a pager would. The
 * constructor subscribes to the root window's substructure and property events; its two handlers
 * append override-redirect maps and _NET_ACTIVE_WINDOW changes to sightings_ as the connection's
 * events are dispatched. Reads such as frameOf and geometryOf query the server directly. Actions
 * are EWMH client messages sent to the root window. The wait methods poll a condition through
 * waitForCondition until it holds or gives up.
 */
#include "x11/e2e/DesktopWatcher.h"

#include <algorithm>
#include <stdexcept>

#include "platform/x11/X11ClientProperties.h"
#include "x11/support/EventWait.h"

namespace tilora::testing {

namespace {

// _NET_MOVERESIZE_WINDOW flags: north-west gravity, x, y, width and height
// given, sent by a pager (which is how a user's own move counts).
constexpr std::uint32_t kUserMoveResize = 1 | (0xF << 8) | (2 << 12);
// The source indication of _NET_ACTIVE_WINDOW and _NET_CLOSE_WINDOW: a pager.
constexpr std::uint32_t kFromPager = 2;

}  // namespace

DesktopWatcher::DesktopWatcher(const std::string& display) : x_(X11Connection::open(display)) {
  if (!x_) throw std::runtime_error("cannot connect to " + display);
  // Substructure notify on the root brings a MapNotify for each child the root gets mapped, and
  // property change brings a PropertyNotify for each root property, _NET_ACTIVE_WINDOW among them.
  x_->selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
  x_->addEventHandler(XCB_MAP_NOTIFY, [this](const xcb_generic_event_t& event) {
    const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
    // Windows that the window manager handles are mapped with override_redirect unset, so only
    // overlays and menus become sightings.
    if (map.event == x_->root() && map.override_redirect)
      sightings_.push_back({Sighting::Kind::overrideRedirectMapped, map.window});
  });
  x_->addEventHandler(XCB_PROPERTY_NOTIFY, [this](const xcb_generic_event_t& event) {
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (change.window == x_->root() && change.atom == x_->atom(Atom::_NET_ACTIVE_WINDOW))
      sightings_.push_back({Sighting::Kind::activeWindowChanged});
  });
}

std::optional<Rect> DesktopWatcher::frameOf(xcb_window_t window) const {
  // readPlacement gives nothing for a window that is gone, which is what makes frameOf absent
  // then.
  auto placement = x11clients::readPlacement(*x_, window);
  if (!placement) return std::nullopt;
  return placement->outer();
}

std::optional<Rect> DesktopWatcher::geometryOf(xcb_window_t window) const {
  // The reply's x and y are relative to the window's parent, so they are root coordinates only for
  // a direct child of the root.
  auto geometry =
      x_->reply(xcb_get_geometry_reply, xcb_get_geometry(x_->raw(), window), "geometry");
  if (!geometry) return std::nullopt;
  return Rect{double(geometry->x), double(geometry->y), double(geometry->width),
              double(geometry->height)};
}

std::optional<Rect> DesktopWatcher::moveAsUser(xcb_window_t window, Point topLeft, Size size) {
  x_->sendToRoot(window, x_->atom(Atom::_NET_MOVERESIZE_WINDOW),
                 {kUserMoveResize, static_cast<std::uint32_t>(topLeft.x),
                  static_cast<std::uint32_t>(topLeft.y), static_cast<std::uint32_t>(size.width),
                  static_cast<std::uint32_t>(size.height)});
  std::optional<ClientPlacement> placement;
  const bool moved = waitForCondition(*x_, [&] {
    placement = x11clients::readPlacement(*x_, window);
    // The corner is checked on the outer frame but the size on the client, as the request gives
    // them. For example, topLeft (100, 50) and size 400x300 are reached once the frame's corner is
    // at (100, 50) and the client is 400x300, whatever the decorations add.
    return placement && placement->outer().origin() == topLeft && placement->client.size() == size;
  });
  // A timeout gives nothing, even if the window moved somewhere else.
  if (!moved) return std::nullopt;
  return placement->outer();
}

bool DesktopWatcher::activate(xcb_window_t window) {
  x_->sendToRoot(window, x_->atom(Atom::_NET_ACTIVE_WINDOW),
                 {kFromPager, XCB_CURRENT_TIME, 0, 0, 0});
  return waitForActiveWindow(window);
}

void DesktopWatcher::close(xcb_window_t window) {
  // Here the timestamp comes first and the source second, the reverse of the _NET_ACTIVE_WINDOW
  // message.
  x_->sendToRoot(window, x_->internAtom("_NET_CLOSE_WINDOW"),
                 {XCB_CURRENT_TIME, kFromPager, 0, 0, 0});
  // The sync only makes sure the server has the message before close returns; it does not wait for
  // the window to go.
  x_->sync();
}

bool DesktopWatcher::waitForFrame(xcb_window_t window, Rect frame) {
  // A window that is gone has no frame, which never equals `frame`, so the wait runs out.
  return waitForCondition(*x_, [&] { return frameOf(window) == frame; });
}

std::optional<xcb_window_t> DesktopWatcher::waitForClientTitled(const std::string& title) {
  std::optional<xcb_window_t> found;
  waitForCondition(*x_, [&] {
    for (xcb_window_t client : x11clients::clientList(*x_)) {
      // The scan goes on after a match, so if several clients share the title, the last one in the
      // client list is returned.
      if (x11clients::readTitle(*x_, client) == title) found = client;
    }
    return found.has_value();
  });
  return found;
}

// The reply that names the window comes after every event sent before it, so
// one more round of dispatching takes in those still queued.
bool DesktopWatcher::waitForActiveWindow(xcb_window_t window) {
  if (!waitForCondition(*x_, [&] { return activeWindow() == window; })) return false;
  x_->dispatchPendingEvents();
  return true;
}

xcb_window_t DesktopWatcher::activeWindow() const {
  auto reply =
      x_->reply(xcb_get_property_reply,
                xcb_get_property(x_->raw(), 0, x_->root(), x_->atom(Atom::_NET_ACTIVE_WINDOW),
                                 XCB_ATOM_WINDOW, 0, 1),
                "active window");
  // A missing property, an empty one or one of another type does not give exactly 4 bytes, and all
  // of these read as none.
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return XCB_NONE;
  return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace tilora::testing
