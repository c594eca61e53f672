#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/KeyEvents.h"
#include "platform/x11/X11KeyState.h"
#include "platform/x11/X11Keymap.h"

namespace tilora {

// The raw key events of every master keyboard (XInput 2), read on a thread of
// its own over a connection of its own and turned into the program's key
// events, which go to the handler on that thread. It follows the keyboard map
// as it changes. Ends with the object.
class X11RawKeyReader {
 public:
  // Runs on the reader's thread, one event at a time.
  using Handler = std::function<void(const KeyEvent& event)>;

  // Connects to `display` (the DISPLAY variable when absent) and starts the
  // thread; null when the display cannot be opened or lacks XInput 2 or XKB.
  static std::unique_ptr<X11RawKeyReader> start(const std::optional<std::string>& display,
                                                Handler handler);
  ~X11RawKeyReader();
  X11RawKeyReader(const X11RawKeyReader&) = delete;
  X11RawKeyReader& operator=(const X11RawKeyReader&) = delete;

 private:
  X11RawKeyReader(xcb_connection_t* connection, Handler handler);

  // On the calling thread: the selections and the first map. False on failure.
  bool prepare();
  void keymapChanged();
  void run();
  void handle(const xcb_generic_event_t& event);

  xcb_connection_t* connection_;
  Handler handler_;
  std::uint8_t xinputOpcode_ = 0;
  std::optional<std::uint8_t> xkbFirstEvent_;
  // The reader's thread only, once it runs.
  std::unique_ptr<X11Keymap> keymap_;
  std::optional<X11KeyState> keyState_;
  // Wakes the thread to end.
  int wakeDescriptor_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace tilora
