/*
 * Opens an xcb connection of its own, takes the first screen's root and creates an unmapped 1x1
 * input-only window on it. `wake` sends a 32-bit client message to that window and flushes, so a
 * thread blocked in `xcb_wait_for_event` on this connection returns, and `isWake` recognises that
 * event by its window.
 */
#include "ListeningConnection.h"

#include <cstring>
#include <stdexcept>

namespace tilora::bench {

ListeningConnection::ListeningConnection(const std::string& display, const std::string& who)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  // `xcb_connect` hands back a connection in an error state rather than null, and it must still be
  // disconnected here because the destructor does not run when the constructor throws.
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error(who + " cannot connect to " + display);
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  wakeWindow_ = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeWindow_, root_, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
}

ListeningConnection::~ListeningConnection() {
  xcb_disconnect(connection_);
}

xcb_atom_t ListeningConnection::intern(const char* name) {
  auto reply = owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
  if (!reply) throw std::runtime_error(std::string("cannot intern ") + name);
  return reply->atom;
}

void ListeningConnection::wake() {
  xcb_client_message_event_t wake{};
  wake.response_type = XCB_CLIENT_MESSAGE;
  wake.format = 32;
  wake.window = wakeWindow_;
  // With an empty event mask, X delivers a sent event to the client that created the destination
  // window, which is this connection.
  xcb_send_event(connection_, 0, wakeWindow_, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&wake));
  xcb_flush(connection_);
}

bool ListeningConnection::isWake(const xcb_generic_event_t& event) const {
  // The top bit marks events that came through SendEvent, so it is masked off before the type is
  // compared.
  return (event.response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
         reinterpret_cast<const xcb_client_message_event_t&>(event).window == wakeWindow_;
}

}  // namespace tilora::bench
