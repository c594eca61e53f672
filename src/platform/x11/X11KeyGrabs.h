#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HotkeyRegistrar.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Keymap.h"
#include "platform/xkb/XkbKeyTable.h"

namespace tilora {

// Passive grabs of chords on the root window: a chord's key with its
// modifiers and every combination of Lock and NumLock, each request checked.
// A chord another program holds is logged in words and left out; the others
// are grabbed all the same. The grabs follow the keyboard map: when it
// changes they are made again on the new one. Main thread.
class X11KeyGrabs {
 public:
  explicit X11KeyGrabs(X11Connection& connection);
  ~X11KeyGrabs();
  X11KeyGrabs(const X11KeyGrabs&) = delete;
  X11KeyGrabs& operator=(const X11KeyGrabs&) = delete;

  // False, grabbing nothing, when no key gives the chord's key, a modifier of
  // it has no key here, or another program holds it. Doubled-modifier chords
  // are no grabs.
  bool grab(const HotKeyChord& chord);
  void ungrabAll();

  // The grabbed chord a key press on the root window is for; none for others.
  std::optional<HotKeyChord> chordOf(const xcb_key_press_event_t& press) const;
  // The current map; null while the server gives none.
  const X11Keymap* keymap() const { return keymap_.get(); }
  // Runs after the map was read again and the chords grabbed again.
  void onKeymapChanged(std::function<void()> handler) { keymapChanged_ = std::move(handler); }

 private:
  struct Grab {
    HotKeyChord chord;
    std::vector<xcb_keycode_t> keycodes;
    std::uint16_t modifiers;
  };

  std::optional<Grab> resolve(const HotKeyChord& chord) const;
  // Every lock combination of every key, sent together and checked each.
  bool request(const Grab& grab);
  void release(const Grab& grab);
  void reloadKeymap();
  std::string describe(const HotKeyChord& chord) const;

  X11Connection& connection_;
  XkbKeyTable keys_;
  std::unique_ptr<X11Keymap> keymap_;
  // Every chord asked for, held or not, so a new map can be tried.
  std::vector<HotKeyChord> chords_;
  std::vector<Grab> grabs_;
  std::vector<X11Connection::HandlerId> handlers_;
  std::function<void()> keymapChanged_;
};

}  // namespace tilora
