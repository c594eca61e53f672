#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/X11Keymap.h"

namespace tilora::testing {

// The focused application of the key tests: a window of a client connection
// of its own that has the input focus and writes down the keys pressed in it,
// as "a", "Tab", "Alt+a" (the modifiers held with them first, in the order
// Super, Alt, Control, Shift). Modifier keys themselves are left out.
class KeyReceiver {
 public:
  // Opens the window and waits until it has the focus.
  explicit KeyReceiver(const std::string& display);
  ~KeyReceiver();
  KeyReceiver(const KeyReceiver&) = delete;
  KeyReceiver& operator=(const KeyReceiver&) = delete;

  // The keys pressed in the window from the last call on, until `marker` is
  // pressed there, without it; none when the marker does not come in time.
  std::optional<std::vector<std::string>> keysBefore(xkb_keysym_t marker);
  // Reads the keyboard map again, after the test changed it.
  void reloadKeymap();

 private:
  // The next event, waiting for it until the deadline; null when none comes.
  xcb_generic_event_t* nextEvent(std::chrono::steady_clock::time_point deadline);
  void waitForFocus();
  std::string describe(const xcb_key_press_event_t& press) const;

  xcb_connection_t* connection_;
  xcb_window_t window_ = XCB_NONE;
  std::unique_ptr<X11Keymap> keymap_;
};

}  // namespace tilora::testing
