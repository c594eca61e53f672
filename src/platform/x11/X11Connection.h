#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/x11/X11Atoms.h"

namespace tilora {

// Frees what xcb hands out with malloc (replies, events, errors).
struct XcbFree {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, XcbFree>;

// The program's one connection to the X server, read on the main loop. The loop
// watches fileDescriptor() and calls dispatchPendingEvents() when it is
// readable, and also before it goes to sleep: a request that waits for its
// reply can leave events in xcb's queue without the descriptor becoming
// readable again. Handlers run synchronously from there, on the main thread.
//
// X errors never end the program: replies and checked requests that fail are
// logged with what they were for, and errors of unchecked requests, which
// arrive with the events, are logged as they come.
class X11Connection {
 public:
  using EventHandler = std::function<void(const xcb_generic_event_t& event)>;
  using HandlerId = std::uint64_t;

  // Connects to `display` (the DISPLAY variable when absent) and interns every
  // atom; null when the display cannot be opened.
  static std::unique_ptr<X11Connection> open(const std::optional<std::string>& display = {});

  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* raw() const { return connection_; }
  const xcb_screen_t& screen() const { return *screen_; }
  xcb_window_t root() const { return screen_->root; }
  int fileDescriptor() const { return xcb_get_file_descriptor(connection_); }
  xcb_atom_t atom(Atom which) const { return atoms_[static_cast<std::size_t>(which)]; }
  // The name of any atom; empty when the server does not know it.
  std::string atomName(xcb_atom_t atom) const;
  // The atom of any name, made when the server lacks it; XCB_NONE on failure.
  xcb_atom_t internAtom(std::string_view name) const;
  // The number of this connection's screen among the server's screens, as
  // per-screen selections (`_NET_WM_CM_S<n>`) name it.
  int screenNumber() const;
  // A client owns `selection` now.
  bool selectionHasOwner(xcb_atom_t selection) const;
  // False once the server has closed the connection.
  bool isAlive() const { return xcb_connection_has_error(connection_) == 0; }
  // The server time of the latest event that carried one; 0 (the current time) before any.
  xcb_timestamp_t lastTimestamp() const { return lastTimestamp_; }
  // Sends a client message of `type` about `window` to the root window, where
  // the window manager (and whoever watches the root's substructure) hears
  // it. Unchecked and not flushed: the root window does not vanish, and a
  // window manager ignores a window that has.
  xcb_void_cookie_t sendToRoot(xcb_window_t window, xcb_atom_t type,
                               const std::array<std::uint32_t, 5>& data);
  xcb_void_cookie_t sendToRoot(xcb_window_t window, Atom type,
                               const std::array<std::uint32_t, 5>& data) {
    return sendToRoot(window, atom(type), data);
  }

  // Handlers for core events and for extension events numbered from the
  // extension's first event (the response type without the "sent" bit).
  // An event's handlers run in the order they were added: screens, made
  // before window observation, drop what they keep before observation acts.
  HandlerId addEventHandler(std::uint8_t responseType, EventHandler handler);
  // Handlers for the generic events of an extension (XInput2 and the like),
  // by the extension's major opcode and the event type.
  HandlerId addGenericEventHandler(std::uint8_t extension, std::uint16_t eventType,
                                   EventHandler handler);
  void removeEventHandler(HandlerId id);
  // The first event number of an extension; absent when the server lacks it.
  std::optional<std::uint8_t> firstEvent(xcb_extension_t& extension) const;

  // Adds to the events this connection selects on the root window (the masks
  // of every part together); false when the server refused.
  bool selectRootEvents(std::uint32_t mask);

  // Runs the handlers of every event received so far, in order; how many there were.
  std::size_t dispatchPendingEvents();
  // A round trip: when it returns, every request sent before has been handled
  // by the server and the events it caused are queued here. False when the
  // connection is broken.
  bool sync();
  // Waits for the outcome of a checked request; logs the error with `what`.
  bool check(xcb_void_cookie_t cookie, std::string_view what);

  // Waits for the reply to `cookie`; null (and the error logged with `what`)
  // when the request failed.
  template <typename Reply, typename Cookie>
  XcbPtr<Reply> reply(Reply* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                      Cookie cookie, std::string_view what) const {
    xcb_generic_error_t* error = nullptr;
    XcbPtr<Reply> result(fetch(connection_, cookie, &error));
    if (error) logError(*error, what);
    std::free(error);
    return result;
  }

 private:
  struct Handler {
    // Core and extension events: the response type; generic events: the
    // extension's opcode and the event type.
    bool generic = false;
    std::uint8_t code = 0;
    std::uint16_t eventType = 0;
    EventHandler handle;
  };

  X11Connection(xcb_connection_t* connection, xcb_screen_t* screen);

  void internAtoms();
  void dispatch(const xcb_generic_event_t& event);
  bool matches(const Handler& handler, const xcb_generic_event_t& event) const;
  void noteTimestamp(const xcb_generic_event_t& event);
  static void logError(const xcb_generic_error_t& error, std::string_view what);

  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
  std::array<xcb_atom_t, static_cast<std::size_t>(Atom::Count)> atoms_{};
  std::map<HandlerId, Handler> handlers_;
  HandlerId nextHandlerId_ = 1;
  xcb_timestamp_t lastTimestamp_ = XCB_CURRENT_TIME;
  std::uint32_t rootEventMask_ = XCB_EVENT_MASK_NO_EVENT;
};

}  // namespace tilora
