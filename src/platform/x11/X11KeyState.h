#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/KeyEvents.h"
#include "platform/x11/X11Keymap.h"
#include "platform/xkb/XkbKeyTable.h"

namespace tilora {

// The keyboard as raw key events tell it: the modifiers held, tracked with
// xkbcommon's state from those events alone (the server's state, read at some
// moment, would not match the events still queued), and the program's key
// events made from them. The keys of layout mode and of the working group are
// named by where they sit (see PositionalKeys), every other key by what it
// gives on its first level, so Shift-1 is still the 1 key and Shift-Tab
// still Tab. Keys already
// down when it starts are not known until they come up. One thread.
class X11KeyState {
 public:
  // A key the program has no code for; no key of the key table has it.
  static constexpr std::uint16_t kUnknownKeyCode = 0xFFFF;

  // `keymap` stays until the next useKeymap, or until this ends.
  explicit X11KeyState(const X11Keymap& keymap);

  // The map changed: the keys held are held again on the new one.
  void useKeymap(const X11Keymap& keymap);

  // A raw key went down or up: flags-changed with the flags held afterwards
  // for a modifier key, key-down for any other key going down, none for any
  // other key going up.
  std::optional<KeyEvent> rawKey(xcb_keycode_t keycode, bool pressed);
  // The modifiers held, as event flags.
  std::uint64_t flags() const { return flags_; }

 private:
  std::uint64_t heldFlags() const;
  std::uint16_t keyCodeOf(xcb_keycode_t keycode) const;

  const X11Keymap* keymap_;
  XkbStatePtr state_;
  XkbKeyTable keys_;
  std::vector<xcb_keycode_t> held_;
  std::uint64_t flags_ = 0;
};

}  // namespace tilora
