/*
 * Owns one xcb connection and the screen it opened on, interns the atoms named in kAtomNames when
 * built, and routes events to registered handlers. dispatchPendingEvents drains the queue without
 * blocking; each event first updates the last timestamp and then goes to each handler whose code
 * matches it, generic extension events matched by extension and event type. Requests are checked
 * through check, reply or sync, and errors are logged with a short description of what was asked.
 */
#include "platform/x11/X11Connection.h"

#include <algorithm>
#include <vector>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

// The high bit of response_type marks an event sent with SendEvent; masking it off lets sent
// events match like real ones.
constexpr std::uint8_t kResponseTypeMask = 0x7f;
// A response type of 0 is an error, not an event.
constexpr std::uint8_t kErrorResponse = 0;

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(const std::optional<std::string>& display) {
  int screenNumber = 0;
  // A null display name makes xcb use DISPLAY; screenNumber receives the screen named in the
  // display string.
  xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, &screenNumber);
  // xcb_connect returns a connection object even on failure, and that object must still be
  // disconnected.
  if (xcb_connection_has_error(connection)) {
    debugLog("x11: cannot open display ", display.value_or("(DISPLAY)"));
    xcb_disconnect(connection);
    return nullptr;
  }
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Walk to the chosen screen; rem reaching 0 means the display has fewer screens than the number
  // asked.
  for (int i = 0; i < screenNumber && roots.rem; ++i) xcb_screen_next(&roots);
  if (!roots.rem) {
    xcb_disconnect(connection);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used.
  return std::unique_ptr<X11Connection>(new X11Connection(connection, roots.data));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection), screen_(screen) {
  internAtoms();
}

X11Connection::~X11Connection() {
  xcb_disconnect(connection_);
}

void X11Connection::internAtoms() {
  // Every request goes out before the first reply is read: one round trip in all.
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(kAtomNames.size());
  for (auto name : kAtomNames) {
    cookies.push_back(
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()));
  }
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    auto interned = reply(xcb_intern_atom_reply, cookies[i], kAtomNames[i]);
    // An atom the server does not intern stays XCB_ATOM_NONE in the table.
    atoms_[i] = interned ? interned->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
}

std::string X11Connection::atomName(xcb_atom_t atom) const {
  auto name = reply(xcb_get_atom_name_reply, xcb_get_atom_name(connection_, atom), "atom name");
  // Empty when the server gives no name.
  if (!name) return {};
  return std::string(xcb_get_atom_name_name(name.get()),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
}

X11Connection::HandlerId X11Connection::addEventHandler(std::uint8_t responseType,
                                                        EventHandler handler) {
  // Each call takes a new id, so removing one handler leaves other ids valid.
  handlers_[nextHandlerId_] = {.code = responseType, .handle = std::move(handler)};
  return nextHandlerId_++;
}

X11Connection::HandlerId X11Connection::addGenericEventHandler(std::uint8_t extension,
                                                               std::uint16_t eventType,
                                                               EventHandler handler) {
  // Generic events carry the extension's major opcode and its own event type instead of a response
  // code.
  handlers_[nextHandlerId_] = {
      .generic = true, .code = extension, .eventType = eventType, .handle = std::move(handler)};
  return nextHandlerId_++;
}

void X11Connection::removeEventHandler(HandlerId id) {
  handlers_.erase(id);
}

std::optional<std::uint8_t> X11Connection::firstEvent(xcb_extension_t& extension) const {
  const auto* data = xcb_get_extension_data(connection_, &extension);
  // first_event is the code the extension's event 0 takes on this server; absent when the server
  // lacks the extension.
  if (!data || !data->present) return std::nullopt;
  return data->first_event;
}

std::size_t X11Connection::dispatchPendingEvents() {
  std::size_t count = 0;
  // xcb_poll_for_event never blocks and returns null once the queue is empty or the connection is
  // broken, which ends the loop.
  while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
    dispatch(*event);
    ++count;
  }
  return count;
}

void X11Connection::dispatch(const xcb_generic_event_t& event) {
  if (event.response_type == kErrorResponse) {
    // Errors of unchecked requests arrive as events; checked requests report theirs through check.
    logError(reinterpret_cast<const xcb_generic_error_t&>(event), "unchecked request");
    return;
  }
  noteTimestamp(event);
  // Handlers may add or remove handlers: run the ones that were there when the event came.
  std::vector<EventHandler> matching;
  // A copy of the matching handlers: one removed by an earlier handler during this dispatch still
  // runs for this event.
  for (const auto& [id, handler] : handlers_) {
    if (matches(handler, event)) matching.push_back(handler.handle);
  }
  for (const auto& handle : matching) handle(event);
}

bool X11Connection::matches(const Handler& handler, const xcb_generic_event_t& event) const {
  const std::uint8_t type = event.response_type & kResponseTypeMask;
  if (!handler.generic) return handler.code == type;
  // All generic events share XCB_GE_GENERIC as their response type; the extension and event type
  // tell them apart.
  if (type != XCB_GE_GENERIC) return false;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  return handler.code == generic.extension && handler.eventType == generic.event_type;
}

void X11Connection::noteTimestamp(const xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & kResponseTypeMask;
  if (type == XCB_PROPERTY_NOTIFY) {
    // Property notices and input events carry the server time; the latest seen is kept.
    lastTimestamp_ = reinterpret_cast<const xcb_property_notify_event_t&>(event).time;
  } else if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || type == XCB_BUTTON_PRESS ||
             type == XCB_BUTTON_RELEASE) {
    // Key and button events share one layout, so reading the time through the key press struct is
    // right for all four.
    lastTimestamp_ = reinterpret_cast<const xcb_key_press_event_t&>(event).time;
  }
}

bool X11Connection::selectRootEvents(std::uint32_t mask) {
  // Bits accumulate: the whole mask is sent each time because the request replaces the window's
  // event mask for this client.
  rootEventMask_ |= mask;
  return check(
      xcb_change_window_attributes_checked(connection_, root(), XCB_CW_EVENT_MASK, &rootEventMask_),
      "root window events");
}

xcb_void_cookie_t X11Connection::sendToRoot(xcb_window_t window, xcb_atom_t type,
                                            const std::array<std::uint32_t, 5>& data) {
  // Client messages to the root go with these masks so that the window manager, which selects
  // substructure redirect there, receives them.
  constexpr std::uint32_t kRootMessageMask =
      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  // Format 32 means the data is five 32-bit values.
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  return xcb_send_event(connection_, 0, root(), kRootMessageMask,
                        reinterpret_cast<const char*>(&message));
}

bool X11Connection::sync() {
  // GetInputFocus needs a reply, so its return means the server has handled each earlier request.
  return reply(xcb_get_input_focus_reply, xcb_get_input_focus(connection_), "sync") != nullptr;
}

bool X11Connection::check(xcb_void_cookie_t cookie, std::string_view what) {
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
  // No error is also returned when the connection is lost, so the connection's state decides.
  if (!error) return isAlive();
  logError(*error, what);
  return false;
}

void X11Connection::logError(const xcb_generic_error_t& error, std::string_view what) {
  debugLog("x11: error ", static_cast<int>(error.error_code), " (request ",
           static_cast<int>(error.major_code), ".", error.minor_code, ", resource 0x", std::hex,
           error.resource_id, std::dec, ") for ", what);
}

xcb_atom_t X11Connection::internAtom(std::string_view name) const {
  auto answer =
      reply(xcb_intern_atom_reply,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            "intern an atom");
  return answer ? answer->atom : XCB_NONE;
}

int X11Connection::screenNumber() const {
  int number = 0;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
       xcb_screen_next(&it), ++number) {
    // The screen number is not kept, so it is found by matching this connection's root against the
    // setup's screens.
    if (it.data->root == root()) return number;
  }
  return 0;
}

bool X11Connection::selectionHasOwner(xcb_atom_t selection) const {
  // An uninterned selection has no owner, and no request is sent.
  if (selection == XCB_NONE) return false;
  auto answer = reply(xcb_get_selection_owner_reply,
                      xcb_get_selection_owner(connection_, selection), "read a selection's owner");
  return answer && answer->owner != XCB_NONE;
}

}  // namespace tilora
