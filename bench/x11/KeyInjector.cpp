/*
 * Injects key events through XTest on a connection of its own. The constructor reads the whole
 * keyboard mapping once; keycodeOf scans that copy. press and release send and flush without
 * waiting, and sync waits with a round trip.
 */
#include "KeyInjector.h"

#include <xcb/xtest.h>

#include <cstdlib>
#include <stdexcept>

namespace tilora::bench {

KeyInjector::KeyInjector(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the key injector cannot connect to " + display);
  }
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  firstKeycode_ = setup->min_keycode;
  // Example: key codes 8 to 255 give a count of 248.
  const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  auto* reply = xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, firstKeycode_, count), nullptr);
  if (!reply) throw std::runtime_error("the key injector cannot read the keyboard mapping");
  keysymsPerKeycode_ = reply->keysyms_per_keycode;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
  // A flat table: keysymsPerKeycode_ entries per key code, starting at firstKeycode_.
  keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
  std::free(reply);
}

KeyInjector::~KeyInjector() {
  xcb_disconnect(connection_);
}

std::uint8_t KeyInjector::keycodeOf(std::uint32_t keysym) const {
  // Steps one key code at a time and checks only its first, unshifted keysym. Example: 7 per key
  // code and a match at index 154 give row 22, key code 8 + 22 = 30.
  for (std::size_t index = 0; index < keysyms_.size(); index += keysymsPerKeycode_) {
    if (keysyms_[index] == keysym) {
      return static_cast<std::uint8_t>(firstKeycode_ + index / keysymsPerKeycode_);
    }
  }
  // Throws when no key types the keysym at its first level.
  throw std::runtime_error("no key types keysym " + std::to_string(keysym));
}

void KeyInjector::press(std::uint8_t keycode) {
  fake(XCB_KEY_PRESS, keycode);
}

void KeyInjector::release(std::uint8_t keycode) {
  fake(XCB_KEY_RELEASE, keycode);
}

void KeyInjector::sync() {
  // The reply comes only after the server has handled every request sent before it.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void KeyInjector::fake(std::uint8_t type, std::uint8_t keycode) {
  xcb_test_fake_input(connection_, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // Flushing sends the request now rather than with a later one.
  xcb_flush(connection_);
}

}  // namespace tilora::bench
