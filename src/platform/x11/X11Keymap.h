#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilora {

struct XkbContextUnref {
  void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct XkbKeymapUnref {
  void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct XkbStateUnref {
  void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using XkbStatePtr = std::unique_ptr<xkb_state, XkbStateUnref>;

// The keyboard as one connection sees it: the core keyboard's keymap, read
// with xkbcommon, and the modifier bits that Super, Alt and NumLock are on,
// found from the modifier mapping (Shift, Lock and Control have fixed bits).
// A snapshot: when the server's mapping changes, load a new one. One thread.
class X11Keymap {
 public:
  // Sets up XKB on the connection; null when the server lacks it or the
  // keymap cannot be read.
  static std::unique_ptr<X11Keymap> load(xcb_connection_t* connection);

  // A fresh state on this map: no key held.
  XkbStatePtr newState() const { return XkbStatePtr(xkb_state_new(keymap_.get())); }
  // Whether `other` maps every key and modifier as this one does. The server
  // announces a new keyboard whenever typing moves to another device, most
  // often with the same map.
  bool sameAs(const X11Keymap& other) const;

  // The keys whose first level gives `keysym`; when none does, the first key
  // that gives it on any level. Empty when no key gives it.
  std::vector<xcb_keycode_t> keycodesFor(xkb_keysym_t keysym) const;
  // The key at the physical place XKB names ("AE01" for the 1 key of the digit
  // row); none when the keyboard has no such key.
  std::optional<xcb_keycode_t> keycodeNamed(std::string_view xkbName) const;
  // XKB's name of a key's physical place; empty when it has none.
  std::string_view keyName(xcb_keycode_t keycode) const;
  // What a key gives on its first level in the first layout; XKB_KEY_NoSymbol
  // when nothing.
  xkb_keysym_t baseKeysym(xcb_keycode_t keycode) const;
  // Whether the key sets a modifier (it is in the modifier mapping).
  bool isModifierKey(xcb_keycode_t keycode) const;

  // The X modifier mask for event flags (Command is Super, Option is Alt);
  // none when a modifier asked for has no bit here (no Super key, say).
  std::optional<std::uint16_t> modifierMask(std::uint64_t eventFlags) const;
  // The event flags of an X modifier mask; other bits are dropped.
  std::uint64_t eventFlags(std::uint16_t modifierMask) const;
  // The X modifier mask of xkbcommon's modifier mask for this keymap.
  std::uint16_t modifierMaskOfXkb(xkb_mod_mask_t mods) const;
  // Lock and NumLock (when a key sets it): the bits that must not matter to a
  // grab. Every combination of them, none first.
  std::vector<std::uint16_t> lockCombinations() const;
  std::uint16_t lockMask() const;

 private:
  // The X modifier bits of the roles that have none fixed; 0 when no key sets it.
  struct Roles {
    std::uint16_t super = 0;
    std::uint16_t alt = 0;
    std::uint16_t numLock = 0;

    bool operator==(const Roles&) const = default;
  };

  X11Keymap(std::unique_ptr<xkb_context, XkbContextUnref> context,
            std::unique_ptr<xkb_keymap, XkbKeymapUnref> keymap);

  void readModifierMapping(xcb_connection_t* connection);
  void assignRole(std::uint16_t bit, xcb_keycode_t keycode);
  std::vector<xkb_keysym_t> keysymsOf(xcb_keycode_t keycode) const;

  std::unique_ptr<xkb_context, XkbContextUnref> context_;
  std::unique_ptr<xkb_keymap, XkbKeymapUnref> keymap_;
  std::string text_;
  Roles roles_;
  std::vector<xcb_keycode_t> modifierKeys_;
  // xkbcommon's index of each X modifier bit, Shift to Mod5.
  std::array<xkb_mod_index_t, 8> xkbIndices_{};
};

}  // namespace tilora
