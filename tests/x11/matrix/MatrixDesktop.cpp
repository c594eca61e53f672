/*
 * Reads and drives a running X display the way an outside observer does. Every query goes through
 * property(), which fetches a window property as 32-bit values, and atom(), which interns a name
 * on each call. The waiting methods build on clientList() and the static poll(), which checks a
 * condition every 20 ms until a deadline. Frame queries combine the core geometry and
 * root-relative position with the EWMH and GTK frame extents. Requests to the window manager go
 * out as client messages to the root, flushed at once.
 */
#include "MatrixDesktop.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

#include "platform/x11/X11Properties.h"

namespace tilora::matrix {

namespace {

// The sleep between two checks in poll(), so even a timeout shorter than this gets a second check
// before poll gives up.
constexpr std::chrono::milliseconds kPollInterval{20};
// The EWMH source indication for a pager, sent with each request so it arrives as a pager's
// request rather than an application's.
constexpr std::uint32_t kPagerSource = 2;
constexpr std::uint32_t kStateAdd = 1;
// Flag bit and word index of the minimum size in WM_NORMAL_HINTS, where word 0 holds the flags;
// the minimum width and height are words 5 and 6.
constexpr std::uint32_t kMinimumSet = 1 << 4;
constexpr std::size_t kMinimumAt = 5;
// The increment width and height are words 9 and 10, so the hints need at least 11 words before
// sizeIncrement reads them.
constexpr std::uint32_t kIncrementSet = 1 << 6;
constexpr std::size_t kIncrementAt = 9;

bool contains(const std::vector<std::uint32_t>& values, std::uint32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Left, right, top, bottom; zero when the property is not set.
std::array<double, 4> edges(const std::vector<std::uint32_t>& values) {
  // Fewer than four words, an absent property included, gives all zeros, so a missing extent
  // neither grows nor shrinks the frame.
  if (values.size() < 4) return {};
  return {double(values[0]), double(values[1]), double(values[2]), double(values[3])};
}

}  // namespace

MatrixDesktop::MatrixDesktop(const std::string& display) : x_(X11Connection::open(display)) {
  if (!x_) throw std::runtime_error("cannot connect to " + display);
}

std::vector<xcb_window_t> MatrixDesktop::clientList() const {
  // Window ids in the order the manager lists them; waitForNewWindow takes the first new one in
  // this order.
  return property(x_->root(), "_NET_CLIENT_LIST");
}

std::optional<xcb_window_t> MatrixDesktop::waitForNewWindow(
    const std::vector<xcb_window_t>& before, std::chrono::milliseconds timeout) const {
  // Interned once per wait rather than on every poll.
  const std::uint32_t normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
  const std::uint32_t dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
  std::optional<xcb_window_t> found;
  poll(
      [&] {
        for (auto window : clientList()) {
          if (contains(before, window)) continue;
          const auto types = property(window, "_NET_WM_WINDOW_TYPE");
          // A window without _NET_WM_WINDOW_TYPE counts as normal; windows of every other type are
          // passed over.
          if (types.empty() || contains(types, normal) || contains(types, dialog)) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

bool MatrixDesktop::waitUntilGone(xcb_window_t window, std::chrono::milliseconds timeout) const {
  // False if the window is still listed when the timeout passes; a window that was never listed
  // counts as gone on the first check.
  return poll([&] { return !contains(clientList(), window); }, timeout);
}

std::optional<Rect> MatrixDesktop::visibleFrame(xcb_window_t window) const {
  auto geometry = x_->reply(xcb_get_geometry_reply, xcb_get_geometry(x_->raw(), window), "size");
  auto position =
      x_->reply(xcb_translate_coordinates_reply,
                xcb_translate_coordinates(x_->raw(), window, x_->root(), 0, 0), "position");
  // If either request fails, there is no frame.
  if (!geometry || !position) return std::nullopt;
  const auto border = edges(property(window, "_NET_FRAME_EXTENTS"));
  const auto shadow = edges(property(window, "_GTK_FRAME_EXTENTS"));
  // Border minus shadow per side: with a 1-pixel border, a 22-pixel title bar and no shadow, left
  // is 1 and top is 22; a self-decorated window with a 20-pixel shadow and no border gets left
  // -20, so its frame moves 20 pixels in and is 40 narrower.
  const double left = border[0] - shadow[0], right = border[1] - shadow[1];
  const double top = border[2] - shadow[2], bottom = border[3] - shadow[3];
  return Rect{position->dst_x - left, position->dst_y - top, geometry->width + left + right,
              geometry->height + top + bottom};
}

Size MatrixDesktop::sizeIncrement(xcb_window_t window) const {
  const auto hints = property(window, "WM_NORMAL_HINTS");
  // Steps of zero or below after the signed cast are raised to 1, so a step is always at least 1.
  if (hints.size() <= kIncrementAt + 1 || !(hints[0] & kIncrementSet)) return {1, 1};
  return {std::max(1.0, double(std::int32_t(hints[kIncrementAt]))),
          std::max(1.0, double(std::int32_t(hints[kIncrementAt + 1])))};
}

Size MatrixDesktop::smallestFrame(xcb_window_t window) const {
  const auto hints = property(window, "WM_NORMAL_HINTS");
  const auto frame = visibleFrame(window);
  auto geometry = x_->reply(xcb_get_geometry_reply, xcb_get_geometry(x_->raw(), window), "size");
  // Without the minimum-size hint, a frame or the geometry, it returns a default-constructed Size.
  if (hints.size() <= kMinimumAt + 1 || !(hints[0] & kMinimumSet) || !frame || !geometry) {
    return {};
  }
  // The hint is a client size; adding the frame's extra width and height (frame minus client)
  // makes it a visible-frame size.
  return {double(std::int32_t(hints[kMinimumAt])) + frame->width - geometry->width,
          double(std::int32_t(hints[kMinimumAt + 1])) + frame->height - geometry->height};
}

Rect MatrixDesktop::usableArea() const {
  const Rect screen{0, 0, double(x_->screen().width_in_pixels),
                    double(x_->screen().height_in_pixels)};
  const auto areas = property(x_->root(), "_NET_WORKAREA");
  const auto desktop = property(x_->root(), "_NET_CURRENT_DESKTOP");
  // _NET_WORKAREA holds four values per desktop, so desktop 2 starts at word 8; without
  // _NET_CURRENT_DESKTOP the first desktop's values are used.
  const std::size_t at = desktop.empty() ? 0 : std::size_t(desktop.front()) * 4;
  // A missing or short work area leaves the whole screen.
  if (areas.size() < at + 4) return screen;
  // Clipped to the screen: for a 1024×768 screen and a work area of 0,24,1024,744 the result is x
  // 0, y 24, 1024 wide, 744 high. The signed cast keeps a negative offset negative.
  const double minX = std::max(screen.x, double(std::int32_t(areas[at])));
  const double minY = std::max(screen.y, double(std::int32_t(areas[at + 1])));
  const double maxX = std::min(screen.maxX(), double(std::int32_t(areas[at])) + areas[at + 2]);
  const double maxY = std::min(screen.maxY(), double(std::int32_t(areas[at + 1])) + areas[at + 3]);
  return {minX, minY, maxX - minX, maxY - minY};
}

bool MatrixDesktop::isMaximized(xcb_window_t window) const {
  // Either state counts, so a window maximized in one direction only reports as maximized.
  const auto states = property(window, "_NET_WM_STATE");
  return contains(states, atom("_NET_WM_STATE_MAXIMIZED_VERT")) ||
         contains(states, atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

xcb_window_t MatrixDesktop::activeWindow() const {
  const auto active = property(x_->root(), "_NET_ACTIVE_WINDOW");
  if (active.empty()) return XCB_WINDOW_NONE;
  return active.front();
}

void MatrixDesktop::activate(xcb_window_t window) const {
  sendToRoot(window, "_NET_ACTIVE_WINDOW", {kPagerSource, XCB_CURRENT_TIME, 0, 0, 0});
}

void MatrixDesktop::maximize(xcb_window_t window) const {
  // Adds both maximized states in one request; the fourth word is the source indication.
  sendToRoot(window, "_NET_WM_STATE",
             {kStateAdd, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
              kPagerSource, 0});
}

void MatrixDesktop::close(xcb_window_t window) const {
  // Here the timestamp comes first and the source second, the reverse of the _NET_ACTIVE_WINDOW
  // message.
  sendToRoot(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, kPagerSource, 0, 0, 0});
}

bool MatrixDesktop::poll(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition runs before the deadline is checked, so it is tried at least once even with a
  // zero timeout.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

std::vector<std::uint32_t> MatrixDesktop::property(xcb_window_t window,
                                                   const std::string& name) const {
  const auto cookie =
      xcb_get_property(x_->raw(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(x_->raw(), cookie, nullptr));
  return x11props::values(reply.get());
}

xcb_atom_t MatrixDesktop::atom(const std::string& name) const {
  auto reply =
      x_->reply(xcb_intern_atom_reply,
                xcb_intern_atom(x_->raw(), 0, std::uint16_t(name.size()), name.c_str()), "atom");
  // A failed intern gives XCB_ATOM_NONE, which property() and sendToRoot then pass on as the atom.
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void MatrixDesktop::sendToRoot(xcb_window_t window, const std::string& type,
                               std::array<std::uint32_t, 5> data) const {
  x_->sendToRoot(window, atom(type), data);
  // Flushed at once so the request reaches the server before the caller starts polling for its
  // effect.
  xcb_flush(x_->raw());
}

}  // namespace tilora::matrix
