#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/x11/X11Keymap.h"

namespace tilora::testing {

// Types on the test display's keyboard with XTest, over a connection of its
// own, as a person would. Every call returns once the server has handled
// the keys.
class KeyTyper {
 public:
  explicit KeyTyper(const std::string& display);
  ~KeyTyper();
  KeyTyper(const KeyTyper&) = delete;
  KeyTyper& operator=(const KeyTyper&) = delete;

  void press(xkb_keysym_t keysym);
  void release(xkb_keysym_t keysym);
  // Down and up.
  void tap(xkb_keysym_t keysym);
  // Holds the modifiers in order, taps `key`, lets go of the modifiers.
  void chord(std::initializer_list<xkb_keysym_t> modifiers, xkb_keysym_t key);
  // Types the chord, and again each second until `done` holds (asked every
  // 20 ms), for a program that grabs its hotkeys a little after it starts;
  // false when `done` does not hold within 15 seconds.
  bool chordUntil(std::initializer_list<xkb_keysym_t> modifiers, xkb_keysym_t key,
                  const std::function<bool()>& done);
  // The same with the key at the physical place XKB names ("AE07" for the 7
  // of the digit row), whatever it types on the current layout.
  void chordOnKey(std::initializer_list<xkb_keysym_t> modifiers, std::string_view xkbName);
  // Reads the keyboard map again, after the test changed it.
  void reloadKeymap();

 private:
  void fake(std::uint8_t type, xkb_keysym_t keysym);
  void fakeKeycode(std::uint8_t type, xcb_keycode_t keycode);

  xcb_connection_t* connection_;
  std::unique_ptr<X11Keymap> keymap_;
};

}  // namespace tilora::testing
