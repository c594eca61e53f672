#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DoubleTapDetector.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyGrabs.h"
#include "platform/x11/X11KeyState.h"
#include "platform/x11/X11KeyboardEvents.h"

namespace tilora {

// System-wide hotkeys on X11: a passive key grab on the root window for each
// chord, and double taps of a modifier seen in XInput 2 raw key events, with
// no grab. It keeps the connection's table of grabs (see X11KeyGrabs), which
// the key tap shares: a chord the tap holds too is the tap's and fires no
// hotkey, and letting go of every hotkey leaves the tap's grabs in place.
// Handlers run on the main thread, from the connection's dispatch. Main thread.
class X11HotkeyRegistrar : public HotkeyRegistrar {
 public:
  explicit X11HotkeyRegistrar(X11Connection& connection);
  ~X11HotkeyRegistrar() override;
  X11HotkeyRegistrar(const X11HotkeyRegistrar&) = delete;
  X11HotkeyRegistrar& operator=(const X11HotkeyRegistrar&) = delete;

  // False, registering nothing, when the chord cannot be grabbed (see
  // X11KeyGrabs), or for a doubled-modifier chord without raw key events.
  bool registerHotKey(const std::string& identifier, const HotKeyChord& chord,
                      Handler handler) override;
  void unregisterAll() override;

  // While the key tap holds the whole keyboard every key is the tap's, as it
  // is where the tap sees keys before any hotkey: grabbed chords fire nothing.
  void setSuspended(bool suspended) { suspended_ = suspended; }

  // Every passive grab on the connection.
  X11KeyGrabs& keyGrabs() { return grabs_; }

 private:
  struct Registration {
    std::string identifier;
    HotKeyChord chord;
    Handler handler;
  };

  void keyPressed(const xcb_key_press_event_t& press);
  void rawKey(const RawKey& key);
  void fire(const HotKeyChord& chord);
  void keymapChanged();

  X11Connection& connection_;
  X11KeyGrabs grabs_;
  // Absent while the server gives no raw key events.
  std::optional<std::uint8_t> xinputOpcode_;
  std::optional<X11KeyState> keyState_;
  DoubleTapDetector doubleTaps_;
  std::vector<Registration> registrations_;
  std::vector<X11Connection::HandlerId> handlers_;
  X11KeyGrabs::HandlerId keymapHandler_;
  bool suspended_ = false;
};

}  // namespace tilora
