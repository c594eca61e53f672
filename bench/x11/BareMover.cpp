/*
 * Listens for Control-Alt plus one key on the root window of its own connection and, on each
 * press, asks the window manager to move the active window. The constructor grabs the key and then
 * starts a thread running run, which reads events until ListeningConnection reports its wake
 * event. The destructor sends that wake and joins, so the thread ends before any member is
 * destroyed. moveActiveWindow reads _NET_ACTIVE_WINDOW from the root and sends
 * _NET_MOVERESIZE_WINDOW with the target less the decoration.
 */
#include "BareMover.h"

#include <cstring>
#include <stdexcept>

namespace tilora::bench {

namespace {

// With only these bits in the grab, the key does not fire while other modifiers such as Shift are
// also held.
constexpr std::uint16_t kControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// North-west gravity, x, y, width and height given, sent as a pager.
constexpr std::uint32_t kMoveResizeFlags = 1 | (0xF << 8) | (2 << 12);

}  // namespace

BareMover::BareMover(const std::string& display, std::uint8_t keycode, Rect target, Size decoration)
    : listening_(display, "the bare mover"),
      connection_(listening_.raw()),
      root_(listening_.root()),
      activeWindow_(listening_.intern("_NET_ACTIVE_WINDOW")),
      moveResize_(listening_.intern("_NET_MOVERESIZE_WINDOW")),
      target_(target),
      decoration_(decoration) {
  // xcb_request_check waits for the grab's answer, so a refused grab is seen here instead of
  // arriving later as an error event.
  auto error = owned(xcb_request_check(
      connection_, xcb_grab_key_checked(connection_, 1, root_, kControlAlt, keycode,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
  if (error) throw std::runtime_error("the bare mover cannot grab its key");
  // The thread starts last, after every member it reads is set.
  thread_ = std::thread([this] { run(); });
}

BareMover::~BareMover() {
  listening_.wake();
  thread_.join();
}

void BareMover::run() {
  // The loop also ends on a null event, which xcb_wait_for_event returns when the connection
  // fails.
  while (auto event = owned(xcb_wait_for_event(connection_))) {
    if (listening_.isWake(*event)) return;
    // Masking with 0x7f drops the bit that marks events delivered through SendEvent.
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS) moveActiveWindow();
  }
}

void BareMover::moveActiveWindow() {
  auto active = owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, root_, activeWindow_, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  // Nothing is sent when the property is missing or does not hold exactly one window id, e.g. with
  // no active window.
  if (!active || xcb_get_property_value_length(active.get()) != sizeof(xcb_window_t)) return;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = *static_cast<xcb_window_t*>(xcb_get_property_value(active.get()));
  message.type = moveResize_;
  // Width and height lose the decoration: a 1280-wide half with 10 pixels of decoration asks for
  // 1270.
  const std::uint32_t data[] = {kMoveResizeFlags, std::uint32_t(target_.x),
                                std::uint32_t(target_.y),
                                std::uint32_t(target_.width - decoration_.width),
                                std::uint32_t(target_.height - decoration_.height)};
  std::memcpy(message.data.data32, data, sizeof data);
  // Sent to the root with the substructure masks, the way EWMH requests reach the window manager.
  xcb_send_event(connection_, 0, root_,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  // No reply is awaited, so the flush is what pushes the message out.
  xcb_flush(connection_);
}

}  // namespace tilora::bench
