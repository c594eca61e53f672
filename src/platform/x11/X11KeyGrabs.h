#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HotkeyRegistrar.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Keymap.h"
#include "platform/xkb/XkbKeyTable.h"

namespace tilora {

// Who asks for passive grabs. A key press that more than one of them asked
// for goes to the first in this order: the key tap sees keys before any
// hotkey does.
enum class GrabClient : std::uint8_t { keyTap, hotkeys };

// Every passive grab of chords on the root window of one connection, kept in
// one table for all who ask, counting who asked for each key: a grab is made
// when the first asks for it and released when the last lets it go. A chord
// is its key with its modifiers and every combination of Lock and NumLock,
// each request checked. The keys of layout mode and of the working group are
// found by where they sit (see PositionalKeys), every other key by what it
// types. A chord another program holds is logged in words and left out; the
// others are grabbed all the same. The grabs follow the keyboard map: when it
// changes they are made again on the new one. Main thread.
class X11KeyGrabs {
 public:
  using HandlerId = std::size_t;

  explicit X11KeyGrabs(X11Connection& connection);
  ~X11KeyGrabs();
  X11KeyGrabs(const X11KeyGrabs&) = delete;
  X11KeyGrabs& operator=(const X11KeyGrabs&) = delete;

  // False, grabbing nothing, when no key gives the chord's key, a modifier of
  // it has no key here, or another program holds it. Doubled-modifier chords
  // are no grabs.
  bool grab(GrabClient client, const HotKeyChord& chord);
  // Lets go of every chord `client` asked for; the others' stay.
  void ungrabAll(GrabClient client);
  // The chords `client` asked for that are not held on the current map.
  std::vector<HotKeyChord> refused(GrabClient client) const;

  // The chord of `client` a key press on the root window is for; none for
  // other keys and for keys a client before it asked for too.
  std::optional<HotKeyChord> chordOf(const xcb_key_press_event_t& press, GrabClient client) const;
  // The current map; null while the server gives none.
  const X11Keymap* keymap() const { return keymap_.get(); }
  // `handler` runs after the map was read again and the chords grabbed again.
  HandlerId onKeymapChanged(std::function<void()> handler);
  void removeKeymapHandler(HandlerId id);

 private:
  // One chord asked for by one client, and where it is held on the map.
  struct Request {
    GrabClient client;
    HotKeyChord chord;
    std::vector<xcb_keycode_t> keycodes;
    std::uint16_t modifiers = 0;
    bool held = false;
  };

  // Finds the chord's keys and grabs those no other request holds yet.
  bool hold(Request& request);
  std::optional<Request> resolve(Request request) const;
  // Whether a held request covers the key with the modifiers.
  bool isHeld(xcb_keycode_t keycode, std::uint16_t modifiers) const;
  // Every lock combination of every key, sent together and checked each.
  bool request(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t modifiers,
               const HotKeyChord& chord);
  void release(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t modifiers);
  // Releases the keys of requests let go that no held request still covers.
  void releaseUnheld(const std::vector<Request>& released);
  void reloadKeymap();
  std::string describe(const HotKeyChord& chord) const;

  X11Connection& connection_;
  XkbKeyTable keys_;
  std::unique_ptr<X11Keymap> keymap_;
  // Every chord asked for, held or not, so a new map can be tried; in the
  // order asked.
  std::vector<Request> requests_;
  std::vector<X11Connection::HandlerId> handlers_;
  std::map<HandlerId, std::function<void()>> keymapChanged_;
  HandlerId nextHandlerId_ = 0;
};

}  // namespace tilora
