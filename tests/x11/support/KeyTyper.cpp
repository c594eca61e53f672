/*
 * Sends fake key presses and releases through XTest over a connection of its own, looking up
 * keycodes for keysyms in the loaded keymap. Each fake event is followed by a round trip, so a
 * call returns only after the server has handled it. chord presses the modifiers in order and
 * releases them in reverse. chordUntil repeats a chord until a test condition holds.
 */
#include "x11/support/KeyTyper.h"

#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace tilora::testing {

KeyTyper::KeyTyper(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    throw std::runtime_error("the typist cannot connect to " + display);
  }
  reloadKeymap();
}

KeyTyper::~KeyTyper() {
  xcb_disconnect(connection_);
}

void KeyTyper::reloadKeymap() {
  keymap_ = X11Keymap::load(connection_);
  if (!keymap_) throw std::runtime_error("the typist cannot read the keyboard map");
}

void KeyTyper::press(xkb_keysym_t keysym) {
  fake(XCB_KEY_PRESS, keysym);
}

void KeyTyper::release(xkb_keysym_t keysym) {
  fake(XCB_KEY_RELEASE, keysym);
}

void KeyTyper::tap(xkb_keysym_t keysym) {
  press(keysym);
  release(keysym);
}

void KeyTyper::chord(std::initializer_list<xkb_keysym_t> modifiers, xkb_keysym_t key) {
  for (auto modifier : modifiers) press(modifier);
  tap(key);
  // Releases run in reverse, so the first modifier pressed is the last let go.
  for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
    release(*modifier);
  }
}

bool KeyTyper::chordUntil(std::initializer_list<xkb_keysym_t> modifiers, xkb_keysym_t key,
                          const std::function<bool()>& done) {
  using Clock = std::chrono::steady_clock;
  // Each round types the chord, then checks `done` every 20 ms for one second. The deadline is
  // checked only between rounds, so the last round can end up to a second after 15 s.
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < deadline) {
    chord(modifiers, key);
    const auto again = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < again) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return false;
}

void KeyTyper::chordOnKey(std::initializer_list<xkb_keysym_t> modifiers, std::string_view xkbName) {
  // Looked up before anything is pressed, so a missing key throws with no modifier left held.
  const auto keycode = keymap_->keycodeNamed(xkbName);
  if (!keycode) throw std::runtime_error("the keyboard has no key " + std::string(xkbName));
  for (auto modifier : modifiers) press(modifier);
  fakeKeycode(XCB_KEY_PRESS, *keycode);
  fakeKeycode(XCB_KEY_RELEASE, *keycode);
  for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
    release(*modifier);
  }
}

void KeyTyper::fake(std::uint8_t type, xkb_keysym_t keysym) {
  const auto keycodes = keymap_->keycodesFor(keysym);
  if (keycodes.empty()) throw std::runtime_error("no key types keysym " + std::to_string(keysym));
  // When several keys type the keysym, the first keycode the keymap lists is used.
  fakeKeycode(type, keycodes.front());
}

void KeyTyper::fakeKeycode(std::uint8_t type, xcb_keycode_t keycode) {
  xcb_test_fake_input(connection_, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // GetInputFocus has a reply, and the server handles one connection's requests in order. Waiting
  // for the reply therefore means the fake input before it has been handled. The reply is freed
  // with free, as xcb requires.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace tilora::testing
