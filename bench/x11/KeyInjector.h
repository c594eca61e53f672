#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tilora::bench {

// Presses and releases keys with XTest over a connection of its own. `press`
// and `release` only send the request: the caller stamps the time just
// before, and nothing waits for the server in between. `sync` waits until the
// server has handled everything sent.
class KeyInjector {
 public:
  explicit KeyInjector(const std::string& display);
  ~KeyInjector();
  KeyInjector(const KeyInjector&) = delete;
  KeyInjector& operator=(const KeyInjector&) = delete;

  // The first key code that types `keysym` without a level shift.
  std::uint8_t keycodeOf(std::uint32_t keysym) const;
  void press(std::uint8_t keycode);
  void release(std::uint8_t keycode);
  void sync();

 private:
  void fake(std::uint8_t type, std::uint8_t keycode);

  xcb_connection_t* connection_;
  std::uint8_t firstKeycode_ = 0;
  std::uint8_t keysymsPerKeycode_ = 0;
  std::vector<std::uint32_t> keysyms_;
};

}  // namespace tilora::bench
