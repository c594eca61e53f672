#include "platform/x11/X11WindowFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "arch/DebugLog.h"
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
constexpr std::uint32_t kMoveResizeFlags =
    kNorthWestGravity | kMoveX | kMoveY | kResizeWidth | kResizeHeight | kPagerSourceFlags;
constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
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
  configured_ = x_.addEventHandler(XCB_CONFIGURE_NOTIFY, [this](const xcb_generic_event_t& event) {
    answered(reinterpret_cast<const xcb_configure_notify_event_t&>(event));
  });
  propertyChanged_ =
      x_.addEventHandler(XCB_PROPERTY_NOTIFY, [this](const xcb_generic_event_t& event) {
        heldPropertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
      });
}

X11WindowFrames::~X11WindowFrames() {
  if (sending_) sending_->cancel();
  for (auto& [window, held] : held_) held.timer.cancel();
  x_.removeEventHandler(configured_);
  x_.removeEventHandler(propertyChanged_);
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

bool X11WindowFrames::setFrame(const TrackedWindow& window, Rect frame) {
  const auto* x11 = x11Window(window);
  if (!x11) return false;
  if (x11->isAppearing()) return placeBeforeShown(*x11, frame);
  x11->forgetMadeAt();
  const ClientPlacement& placement = x11->placement();
  const FrameExtents margins = placement.margins();
  const Size clientSize = margins.clientSize(frame.size());
  const Size taken = roundedSize(x11->sizeHints().constrain(clientSize, screenSize()));
  x11->expectFrame(frame);
  dropSentFrame(x11->id());
  if (x11->isMaximized() || held_.contains(x11->id())) {
    hold(x11->id(), frame);
  } else {
    ask(requestFor(x11->id(), placement, frame));
  }
  setPending(x11->id(), Rect::from(frame.origin(), margins.outer(Rect::from({}, taken)).size()));
  return true;
}

// A window not shown yet is configured itself, at once: its window manager
// takes the request as it stands (the position is its frame's corner, or the
// client's own with static gravity) and maps the window there once its
// position is marked as its program's. A maximized one is left to its window
// manager until it is shown.
bool X11WindowFrames::placeBeforeShown(const X11Window& window, Rect frame) {
  if (window.isMaximized()) return true;
  const ClientPlacement& placement = window.placement();
  const FrameExtents margins = placement.margins();
  const Size taken =
      roundedSize(window.sizeHints().constrain(margins.clientSize(frame.size()), screenSize()));
  Request request = requestFor(window.id(), placement, frame);
  if (window.sizeHints().staticGravity) {
    request.position.x += placement.extents.left;
    request.position.y += placement.extents.top;
  }
  if (!window.sizeHints().positioned) X11SizeHints::claimPosition(x_, window.id());
  const auto sequence = configure(request, false).sequence;
  xcb_flush(x_.raw());
  debugTrace("new window: placed before shown; ", window.id());
  if (!window.madeAt()) window.placedBeforeShown();
  setPending(window.id(), Rect::from(frame.origin(), margins.outer(Rect::from({}, taken)).size()),
             true);
  pending_[window.id()].request = sequence;
  return true;
}

// The window manager puts its own frame's corner at the position; the
// client's shadow lies between that and the frame a person sees.
X11WindowFrames::Request X11WindowFrames::requestFor(xcb_window_t window,
                                                     const ClientPlacement& placement,
                                                     Rect frame) const {
  const Point offset = origin();
  return {.window = window,
          .position = {frame.x + offset.x - placement.shadow.left,
                       frame.y + offset.y - placement.shadow.top},
          .clientSize = placement.margins().clientSize(frame.size())};
}

// A maximized window loses the state first; its frame goes out once the
// window manager has taken the state away, or after a while without that.
// Some window managers give the window its border back only after the state
// (fluxbox), and GTK gives its window the shadow back: a change of either
// extents soon after sends the frame again.
void X11WindowFrames::hold(xcb_window_t window, Rect frame) {
  auto [held, first] = held_.try_emplace(window, Held{.frame = frame});
  held->second.frame = frame;
  if (!first) return;
  leaveMaximized(window);
  held->second.timer = after(kPendingFor, [this, window] { release(window); });
}

// A new frame replaces one sent on leaving the maximized state.
void X11WindowFrames::dropSentFrame(xcb_window_t window) {
  auto held = held_.find(window);
  if (held == held_.end() || !held->second.sentUntil) return;
  held->second.timer.cancel();
  held_.erase(held);
}

void X11WindowFrames::heldPropertyChanged(const xcb_property_notify_event_t& event) {
  auto held = held_.find(event.window);
  if (held == held_.end()) return;
  // Past its time the frame is left to `settle`, which is due: a window
  // manager that puts the old frame back now changes properties too.
  if (held->second.sentUntil && std::chrono::steady_clock::now() > *held->second.sentUntil) return;
  const bool awaited = held->second.sentUntil ? event.atom == x_.atom(Atom::_NET_FRAME_EXTENTS) ||
                                                    event.atom == x_.atom(Atom::_GTK_FRAME_EXTENTS)
                                              : event.atom == x_.atom(Atom::_NET_WM_STATE);
  if (!awaited) return;
  // On the next turn, once observation has read the change too.
  held->second.timer.cancel();
  held->second.timer = mainQueue_.post([this, window = event.window] { release(window); });
}

// The placement is read again: the window manager has carried out more of
// the change of state by the time it answers.
void X11WindowFrames::release(xcb_window_t window) {
  auto held = held_.find(window);
  if (held == held_.end()) return;
  held->second.timer.cancel();
  if (auto placement = x11clients::readPlacement(x_, window)) {
    ask(requestFor(window, *placement, held->second.frame));
  }
  if (!held->second.sentUntil)
    held->second.sentUntil = std::chrono::steady_clock::now() + kPendingFor;
  held->second.timer = after(kPendingFor, [this, window] { settle(window); });
}

// Some window managers put back the frame the window had before it was
// maximized only after they have taken the state away (icewm, metacity,
// xfwm4, now and then): a window found elsewhere than asked once the changes
// have settled is sent its frame once more.
void X11WindowFrames::settle(xcb_window_t window) {
  auto held = held_.find(window);
  if (held == held_.end()) return;
  const Rect frame = held->second.frame;
  held_.erase(held);
  auto placement = x11clients::readPlacement(x_, window);
  if (placement && programFrame(*placement).origin() != frame.origin()) {
    ask(requestFor(window, *placement, frame));
  }
}

Cancellable X11WindowFrames::after(std::chrono::milliseconds delay, Scheduler::Task task) {
  return mainQueue_.postAfter(std::chrono::duration<double>(delay).count(), std::move(task));
}

bool X11WindowFrames::setMain(const TrackedWindow& window) {
  const auto* x11 = x11Window(window);
  return x11 && activate(x11->id());
}

bool X11WindowFrames::setFullscreen(const TrackedWindow& window, bool fullscreen) {
  const auto* x11 = x11Window(window);
  if (!x11) return false;
  sendRequests();
  pending_.erase(x11->id());
  return sendToRoot(x11->id(), Atom::_NET_WM_STATE,
                    {fullscreen ? kStateAdd : kStateRemove, x_.atom(Atom::_NET_WM_STATE_FULLSCREEN),
                     0, kPagerSource, 0});
}

std::optional<Rect> X11WindowFrames::outerFrame(const TrackedWindow& window) const {
  const auto* x11 = x11Window(window);
  if (!x11) return std::nullopt;
  return expectedFrame(*x11);
}

Rect X11WindowFrames::expectedFrame(const X11Window& window) const {
  if (const auto& made = window.madeAt(); made && !window.isAppearing() && !window.followsFrame()) {
    return *made;
  }
  const Rect actual = programFrame(window.placement());
  auto found = pending_.find(window.id());
  if (found == pending_.end()) return actual;
  const bool shownSince = found->second.beforeShown && !window.isAppearing();
  if (!shownSince && found->second.frame != actual &&
      std::chrono::steady_clock::now() < found->second.until) {
    return found->second.frame;
  }
  pending_.erase(found);
  return actual;
}

void X11WindowFrames::setPending(xcb_window_t window, Rect frame, bool beforeShown) {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(pending_, [now](const auto& entry) { return entry.second.until <= now; });
  pending_[window] = {.frame = frame, .until = now + kPendingFor, .beforeShown = beforeShown};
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

void X11WindowFrames::leaveMaximized(xcb_window_t window) {
  sendToRoot(window, Atom::_NET_WM_STATE,
             {kStateRemove, x_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT),
              x_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ), kPagerSource, 0});
}

void X11WindowFrames::ask(Request request) {
  auto found = std::find_if(requests_.begin(), requests_.end(),
                            [&](const Request& asked) { return asked.window == request.window; });
  if (found == requests_.end()) {
    requests_.push_back(request);
  } else {
    *found = request;
  }
  debugTrace("new window: frame request queued; ", request.window);
  if (!sending_) sending_ = mainQueue_.post([this] { sendRequests(); });
}

void X11WindowFrames::sendRequests() {
  if (sending_) sending_->cancel();
  sending_.reset();
  const auto requests = std::exchange(requests_, {});
  for (const auto& request : requests) {
    const auto sequence = moveResize(request);
    auto pending = pending_.find(request.window);
    if (pending == pending_.end()) continue;
    if (sequence) {
      pending->second.request = sequence;
    } else {
      pending_.erase(pending);
    }
  }
  if (requests.empty()) return;
  xcb_flush(x_.raw());
  debugTrace("new window: frame requests sent; ", requests.size());
}

// The message goes out unchecked: it is addressed to the root window, which
// does not vanish; a window that vanished meanwhile is ignored by the window
// manager. Returns the request's sequence number, none when it failed.
std::optional<std::uint32_t> X11WindowFrames::moveResize(const Request& request) {
  const std::uint32_t x = pixels(request.position.x);
  const std::uint32_t y = pixels(request.position.y);
  const std::uint32_t width = pixels(request.clientSize.width);
  const std::uint32_t height = pixels(request.clientSize.height);
  if (moveResizeSupported_) {
    return x_
        .sendToRoot(request.window, Atom::_NET_MOVERESIZE_WINDOW,
                    {kMoveResizeFlags, x, y, width, height})
        .sequence;
  }
  const auto configured = configure(request, true);
  if (!x_.check(configured, "configure window")) return std::nullopt;
  return configured.sequence;
}

// The window manager, which redirects the request, sees it as the client's own.
xcb_void_cookie_t X11WindowFrames::configure(const Request& request, bool checked) {
  const std::uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT;
  const std::uint32_t values[] = {pixels(request.position.x), pixels(request.position.y),
                                  pixels(request.clientSize.width),
                                  pixels(request.clientSize.height)};
  return checked ? xcb_configure_window_checked(x_.raw(), request.window, mask, values)
                 : xcb_configure_window(x_.raw(), request.window, mask, values);
}

bool X11WindowFrames::activate(xcb_window_t window) {
  sendRequests();
  return sendToRoot(window, Atom::_NET_ACTIVE_WINDOW,
                    {kPagerSource, x_.lastTimestamp(), XCB_WINDOW_NONE, 0, 0});
}

// False only when the connection is broken.
bool X11WindowFrames::sendToRoot(xcb_window_t window, Atom type,
                                 std::array<std::uint32_t, 5> data) {
  x_.sendToRoot(window, type, data);
  xcb_flush(x_.raw());
  return x_.isAlive();
}

Point X11WindowFrames::origin() const {
  return screens_.origin();
}

Size X11WindowFrames::screenSize() const {
  return {double(x_.screen().width_in_pixels), double(x_.screen().height_in_pixels)};
}

}  // namespace tilora
