#include "BareMover.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tilora::bench {

namespace {

constexpr std::uint16_t kControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// North-west gravity, x, y, width and height given, sent as a pager.
constexpr std::uint32_t kMoveResizeFlags = 1 | (0xF << 8) | (2 << 12);

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
  return {reply, &std::free};
}

}  // namespace

BareMover::BareMover(const std::string& display, std::uint8_t keycode, Rect target, Size decoration)
    : connection_(xcb_connect(display.c_str(), nullptr)), target_(target), decoration_(decoration) {
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the bare mover cannot connect to " + display);
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  activeWindow_ = intern("_NET_ACTIVE_WINDOW");
  moveResize_ = intern("_NET_MOVERESIZE_WINDOW");
  wakeWindow_ = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeWindow_, root_, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  auto error = owned(xcb_request_check(
      connection_, xcb_grab_key_checked(connection_, 1, root_, kControlAlt, keycode,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
  if (error) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the bare mover cannot grab its key");
  }
  thread_ = std::thread([this] { run(); });
}

BareMover::~BareMover() {
  xcb_client_message_event_t wake{};
  wake.response_type = XCB_CLIENT_MESSAGE;
  wake.format = 32;
  wake.window = wakeWindow_;
  xcb_send_event(connection_, 0, wakeWindow_, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&wake));
  xcb_flush(connection_);
  thread_.join();
  xcb_disconnect(connection_);
}

void BareMover::run() {
  while (auto event = owned(xcb_wait_for_event(connection_))) {
    const auto type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) return;
    if (type == XCB_KEY_PRESS) moveActiveWindow();
  }
}

void BareMover::moveActiveWindow() {
  auto active = owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, root_, activeWindow_, XCB_ATOM_WINDOW, 0, 1),
      nullptr));
  if (!active || xcb_get_property_value_length(active.get()) != sizeof(xcb_window_t)) return;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = *static_cast<xcb_window_t*>(xcb_get_property_value(active.get()));
  message.type = moveResize_;
  const std::uint32_t data[] = {kMoveResizeFlags, std::uint32_t(target_.x),
                                std::uint32_t(target_.y),
                                std::uint32_t(target_.width - decoration_.width),
                                std::uint32_t(target_.height - decoration_.height)};
  std::memcpy(message.data.data32, data, sizeof data);
  xcb_send_event(connection_, 0, root_,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
}

xcb_atom_t BareMover::intern(const char* name) {
  auto reply = owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
  if (!reply) throw std::runtime_error(std::string("cannot intern ") + name);
  return reply->atom;
}

}  // namespace tilora::bench
