/*
 * Opens its own XCB connection and maps a 300×200 window that selects key presses, focus changes
 * and structure events, then blocks until the window has the input focus. Key presses are then
 * taken one by one from the connection and named through the keymap, which must be reloaded after
 * the test changes the layout. nextEvent is the single waiting point for both focus and key
 * reading, each bounded by ten seconds from the start of the call.
 */
#include "x11/support/KeyReceiver.h"

#include <poll.h>

#include <array>
#include <stdexcept>

#include "platform/KeyEvents.h"
#include "platform/x11/X11Connection.h"

namespace tilora::testing {

namespace {

constexpr std::chrono::seconds kTimeout{10};
// Clears the top bit of response_type, which X sets on events delivered by SendEvent, so those
// match their type too.
constexpr std::uint8_t kResponseTypeMask = 0x7f;

struct ModifierName {
  std::uint64_t flag;
  const char* name;
};

// The array order is the order of the prefixes in a name, e.g. Super and Shift held give
// "Super+Shift+a".
constexpr std::array<ModifierName, 4> kModifierNames = {{
    {EventFlags::command, "Super+"},
    {EventFlags::option, "Alt+"},
    {EventFlags::control, "Control+"},
    {EventFlags::shift, "Shift+"},
}};

}  // namespace

KeyReceiver::KeyReceiver(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  // xcb_connect returns a connection object even when it fails, and that object still has to be
  // freed with xcb_disconnect.
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the key window cannot connect to " + display);
  }
  reloadKeymap();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  const std::uint32_t events =
      XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // XCB_CW_EVENT_MASK is the only value bit, so `events` is the single value the request reads.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 100, 100, 300, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
  xcb_map_window(connection_, window_);
  xcb_flush(connection_);
  waitForFocus();
}

KeyReceiver::~KeyReceiver() {
  xcb_disconnect(connection_);
}

void KeyReceiver::reloadKeymap() {
  keymap_ = X11Keymap::load(connection_);
  if (!keymap_) throw std::runtime_error("the key window cannot read the keyboard map");
}

// The window asks for the focus once it is mapped (a window manager may give
// it first).
void KeyReceiver::waitForFocus() {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  // XcbPtr frees each event; the loop stops when nextEvent returns null on timeout or on a
  // connection error.
  while (XcbPtr<xcb_generic_event_t> event{nextEvent(deadline)}) {
    const std::uint8_t type = event->response_type & kResponseTypeMask;
    if (type == XCB_MAP_NOTIFY) {
      // Focus is asked for only after MapNotify, because X refuses to focus a window that is not
      // viewable.
      xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
      xcb_flush(connection_);
    }
    // Every event is reinterpreted this way, but its fields are read only once `type` shows a
    // FocusIn.
    const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(*event);
    // NORMAL mode leaves out the focus events that a keyboard grab or its release produces.
    if (type == XCB_FOCUS_IN && focus.event == window_ && focus.mode == XCB_NOTIFY_MODE_NORMAL) {
      return;
    }
  }
  throw std::runtime_error("the key window never got the focus");
}

std::optional<std::vector<std::string>> KeyReceiver::keysBefore(xkb_keysym_t marker) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  std::vector<std::string> keys;
  while (XcbPtr<xcb_generic_event_t> event{nextEvent(deadline)}) {
    // Releases, focus and structure events are skipped.
    if ((event->response_type & kResponseTypeMask) != XCB_KEY_PRESS) continue;
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(*event);
    if (keymap_->isModifierKey(press.detail)) continue;
    // Keys pressed after the marker stay queued for the next call.
    if (keymap_->baseKeysym(press.detail) == marker) return keys;
    keys.push_back(describe(press));
  }
  return std::nullopt;
}

xcb_generic_event_t* KeyReceiver::nextEvent(std::chrono::steady_clock::time_point deadline) {
  while (true) {
    // Queued events are drained first. xcb may already have read them off the socket, and then the
    // descriptor would not become readable for them.
    if (auto* event = xcb_poll_for_event(connection_)) return event;
    if (xcb_connection_has_error(connection_)) return nullptr;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return nullptr;
    pollfd waiting{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&waiting, 1, static_cast<int>(left.count()));
  }
}

std::string KeyReceiver::describe(const xcb_key_press_event_t& press) const {
  std::string text;
  const std::uint64_t flags = keymap_->eventFlags(press.state);
  for (const auto& modifier : kModifierNames) {
    if ((flags & modifier.flag) != 0) text += modifier.name;
  }
  std::array<char, 64> name{};
  // The zeroed 64-byte buffer keeps the name terminated; a longer name is cut short.
  xkb_keysym_get_name(keymap_->baseKeysym(press.detail), name.data(), name.size());
  return text + name.data();
}

}  // namespace tilora::testing
