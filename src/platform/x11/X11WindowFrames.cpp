#include "platform/x11/X11WindowFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/x11/X11Application.h"
#include "platform/x11/X11SizeHints.h"
#include "platform/x11/X11Window.h"
#include "platform/x11/X11WindowManager.h"

namespace tilora {

namespace {

constexpr std::uint32_t kNorthWestGravity = 1;
constexpr std::uint32_t kMoveX = 1 << 8;
constexpr std::uint32_t kMoveY = 1 << 9;
constexpr std::uint32_t kResizeWidth = 1 << 10;
constexpr std::uint32_t kResizeHeight = 1 << 11;
constexpr std::uint32_t kPagerSource = 2;
constexpr std::uint32_t kPagerSourceFlags = kPagerSource << 12;
constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
constexpr std::uint32_t kRootMessageMask =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
// How long a frame asked for is reported before the server's is believed
// again: window managers answer within milliseconds.
constexpr std::chrono::milliseconds kPendingFor{500};

const X11Window* x11Window(const TrackedWindow& window) {
  const auto* x11 = dynamic_cast<const X11Window*>(&window);
  return x11 && x11->isValid() ? x11 : nullptr;
}

std::uint32_t pixels(double value) {
  return static_cast<std::uint32_t>(std::lround(value));
}

Size roundedSize(Size size) {
  return {std::round(size.width), std::round(size.height)};
}

}  // namespace

X11WindowFrames::X11WindowFrames(X11Connection& connection, X11Screens& screens,
                                 Scheduler& mainQueue)
    : x_(connection), screens_(screens), mainQueue_(mainQueue) {
  auto wm = X11WindowManager::find(x_);
  moveResizeSupported_ = wm && wm->supports(x_.atom(Atom::_NET_MOVERESIZE_WINDOW));
  listenForChanges();
}

X11WindowFrames::~X11WindowFrames() {
  if (sending_) sending_->cancel();
  if (forgetting_) forgetting_->cancel();
  for (auto id : handlers_) x_.removeEventHandler(id);
}

void X11WindowFrames::listenForChanges() {
  handlers_.push_back(
      x_.addEventHandler(XCB_CONFIGURE_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        placements_.erase(configure.window);
        answered(configure);
      }));
  handlers_.push_back(
      x_.addEventHandler(XCB_PROPERTY_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (property.atom == x_.atom(Atom::_NET_FRAME_EXTENTS)) placements_.erase(property.window);
      }));
  // Unmap, reparent and destroy notifications start with the same fields.
  for (std::uint8_t type : {XCB_UNMAP_NOTIFY, XCB_REPARENT_NOTIFY, XCB_DESTROY_NOTIFY}) {
    handlers_.push_back(x_.addEventHandler(type, [this](const xcb_generic_event_t& event) {
      placements_.erase(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window);
    }));
  }
}

// A turn asks for one window's frame many times over (to find its screen,
// its layout, the correction after the change), and the server's answer
// cannot change in between but through an event, which comes in a later
// turn: so it is read once per turn.
std::optional<ClientPlacement> X11WindowFrames::placementOf(xcb_window_t window) const {
  if (auto found = placements_.find(window); found != placements_.end()) return found->second;
  auto placement = x11clients::readPlacement(x_, window);
  if (!placement) return std::nullopt;
  placements_.emplace(window, *placement);
  if (!forgetting_) {
    forgetting_ = mainQueue_.post([this] {
      forgetting_.reset();
      placements_.clear();
    });
  }
  return placement;
}

std::optional<Point> X11WindowFrames::position(const TrackedWindow& window) const {
  auto frame = outerFrame(window);
  if (!frame) return std::nullopt;
  return frame->origin();
}

std::optional<Size> X11WindowFrames::size(const TrackedWindow& window) const {
  auto frame = outerFrame(window);
  if (!frame) return std::nullopt;
  return frame->size();
}

bool X11WindowFrames::setPosition(const TrackedWindow& window, Point position) {
  const auto* x11 = x11Window(window);
  if (!x11) return false;
  auto placement = placementOf(x11->id());
  if (!placement) return false;
  const Rect from = expectedFrame(x11->id(), *placement);
  const Point offset = origin();
  x11->expectPosition(position);
  ask(x11->id(), {.position = Point{position.x + offset.x, position.y + offset.y}});
  setPending(x11->id(), Rect::from(position, from.size()));
  return true;
}

bool X11WindowFrames::setSize(const TrackedWindow& window, Size size) {
  const auto* x11 = x11Window(window);
  if (!x11) return false;
  auto placement = placementOf(x11->id());
  if (!placement) return false;
  const Rect from = expectedFrame(x11->id(), *placement);
  const Size clientSize = placement->extents.clientSize(size);
  const Size taken = roundedSize(X11SizeHints::read(x_, x11->id()).constrain(clientSize));
  x11->expectSize(size);
  ask(x11->id(), {.clientSize = clientSize});
  setPending(x11->id(),
             Rect::from(from.origin(), placement->extents.outer(Rect::from({}, taken)).size()));
  return true;
}

bool X11WindowFrames::setFrontmost(const TrackedApplication& application) {
  const auto* x11 = dynamic_cast<const X11Application*>(&application);
  if (!x11) return false;
  WindowRef target = x11->mainWindow();
  for (const auto& window : x11->windows()) {
    if (!target && window->isValid()) target = window;
  }
  const auto* window = target ? x11Window(*target) : nullptr;
  return window && activate(window->id());
}

bool X11WindowFrames::setMain(const TrackedWindow& window) {
  const auto* x11 = x11Window(window);
  return x11 && activate(x11->id());
}

bool X11WindowFrames::setFullscreen(const TrackedWindow& window, bool fullscreen) {
  const auto* x11 = x11Window(window);
  if (!x11 || !x11clients::readPlacement(x_, x11->id())) return false;
  sendRequests();
  pending_.erase(x11->id());
  return sendToRoot(x11->id(), Atom::_NET_WM_STATE,
                    {fullscreen ? kStateAdd : kStateRemove, x_.atom(Atom::_NET_WM_STATE_FULLSCREEN),
                     0, kPagerSource, 0},
                    "full screen");
}

std::optional<Rect> X11WindowFrames::outerFrame(const TrackedWindow& window) const {
  const auto* x11 = x11Window(window);
  if (!x11) return std::nullopt;
  auto placement = placementOf(x11->id());
  if (!placement) {
    pending_.erase(x11->id());
    return std::nullopt;
  }
  return expectedFrame(x11->id(), *placement);
}

Rect X11WindowFrames::expectedFrame(xcb_window_t window, const ClientPlacement& placement) const {
  const Rect actual = programFrame(placement);
  auto found = pending_.find(window);
  if (found == pending_.end()) return actual;
  if (found->second.frame != actual && std::chrono::steady_clock::now() < found->second.until) {
    return found->second.frame;
  }
  pending_.erase(found);
  return actual;
}

void X11WindowFrames::setPending(xcb_window_t window, Rect frame) {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(pending_, [now](const auto& entry) { return entry.second.until <= now; });
  pending_[window] = {.frame = frame, .until = now + kPendingFor};
}

// The window manager answers a request with the window's new geometry, or
// with a synthetic ConfigureNotify when it only moved the frame. An event
// numbered at or after the request came after the server passed the request
// on, so the server's frame is the one to believe from then on.
void X11WindowFrames::answered(const xcb_configure_notify_event_t& event) {
  auto found = pending_.find(event.window);
  if (found == pending_.end() || !found->second.request) return;
  const auto sequence = reinterpret_cast<const xcb_generic_event_t&>(event).full_sequence;
  if (static_cast<std::int32_t>(sequence - *found->second.request) >= 0) pending_.erase(found);
}

Rect X11WindowFrames::programFrame(const ClientPlacement& placement) const {
  const Rect outer = placement.outer();
  const Point offset = origin();
  return Rect{outer.x - offset.x, outer.y - offset.y, outer.width, outer.height};
}

void X11WindowFrames::ask(xcb_window_t window, Target target) {
  auto found = std::find_if(requests_.begin(), requests_.end(),
                            [window](const auto& request) { return request.first == window; });
  if (found == requests_.end()) {
    requests_.emplace_back(window, target);
  } else {
    if (target.position) found->second.position = target.position;
    if (target.clientSize) found->second.clientSize = target.clientSize;
  }
  if (!sending_) sending_ = mainQueue_.post([this] { sendRequests(); });
}

void X11WindowFrames::sendRequests() {
  if (sending_) sending_->cancel();
  sending_.reset();
  const auto requests = std::exchange(requests_, {});
  for (const auto& [window, target] : requests) {
    const auto sequence = moveResize(window, target);
    auto pending = pending_.find(window);
    if (pending == pending_.end()) continue;
    if (sequence) {
      pending->second.request = sequence;
    } else {
      pending_.erase(pending);
    }
  }
  if (!requests.empty()) xcb_flush(x_.raw());
}

// The message goes out unchecked: it is addressed to the root window, which
// does not vanish; a window that vanished meanwhile is ignored by the window
// manager. Returns the request's sequence number, none when it failed.
std::optional<std::uint32_t> X11WindowFrames::moveResize(xcb_window_t window, Target target) {
  if (moveResizeSupported_) {
    std::uint32_t flags = kNorthWestGravity | kPagerSourceFlags;
    if (target.position) flags |= kMoveX | kMoveY;
    if (target.clientSize) flags |= kResizeWidth | kResizeHeight;
    const Point p = target.position.value_or(Point{});
    const Size s = target.clientSize.value_or(Size{});
    const auto message =
        clientMessage(window, Atom::_NET_MOVERESIZE_WINDOW,
                      {flags, pixels(p.x), pixels(p.y), pixels(s.width), pixels(s.height)});
    return xcb_send_event(x_.raw(), 0, x_.root(), kRootMessageMask,
                          reinterpret_cast<const char*>(&message))
        .sequence;
  }
  std::uint16_t mask = 0;
  std::vector<std::uint32_t> values;
  if (target.position) {
    mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
    values.push_back(pixels(target.position->x));
    values.push_back(pixels(target.position->y));
  }
  if (target.clientSize) {
    mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    values.push_back(pixels(target.clientSize->width));
    values.push_back(pixels(target.clientSize->height));
  }
  const auto request = xcb_configure_window_checked(x_.raw(), window, mask, values.data());
  if (!x_.check(request, "configure window")) return std::nullopt;
  return request.sequence;
}

bool X11WindowFrames::activate(xcb_window_t window) {
  if (!x11clients::readPlacement(x_, window)) return false;
  sendRequests();
  return sendToRoot(window, Atom::_NET_ACTIVE_WINDOW,
                    {kPagerSource, x_.lastTimestamp(), XCB_WINDOW_NONE, 0, 0}, "activate");
}

xcb_client_message_event_t X11WindowFrames::clientMessage(xcb_window_t window, Atom type,
                                                          std::array<std::uint32_t, 5> data) const {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = x_.atom(type);
  std::copy(data.begin(), data.end(), message.data.data32);
  return message;
}

bool X11WindowFrames::sendToRoot(xcb_window_t window, Atom type, std::array<std::uint32_t, 5> data,
                                 const char* what) {
  const auto message = clientMessage(window, type, data);
  return x_.check(xcb_send_event_checked(x_.raw(), 0, x_.root(), kRootMessageMask,
                                         reinterpret_cast<const char*>(&message)),
                  what);
}

Point X11WindowFrames::origin() const {
  return screens_.origin();
}

}  // namespace tilora
