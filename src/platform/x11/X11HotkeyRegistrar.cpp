/*
 * Turns grabbed key presses and XInput 2 raw key events into hotkey callbacks. Grabbed chords
 * arrive as core KeyPress events, and the shared X11KeyGrabs maps each one back to a chord of the
 * hotkeys client. Doubled-modifier chords come from raw key events passed through X11KeyState and
 * DoubleTapDetector. When the grab table reports a keymap change, the key state is rebuilt or
 * dropped. fire then runs every registration whose chord matches.
 */
#include "platform/x11/X11HotkeyRegistrar.h"

#include <xcb/xinput.h>

#include <utility>

#include "arch/DebugLog.h"
#include "platform/ModifierMasks.h"
#include "platform/x11/X11KeyboardEvents.h"

namespace tilora {

namespace {

// X server times count milliseconds, while the detector takes seconds: 1500 becomes 1.5.
constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

X11HotkeyRegistrar::X11HotkeyRegistrar(X11Connection& connection)
    : connection_(connection), grabs_(connection) {
  handlers_.push_back(
      connection_.addEventHandler(XCB_KEY_PRESS, [this](const xcb_generic_event_t& event) {
        keyPressed(reinterpret_cast<const xcb_key_press_event_t&>(event));
      }));
  // The opcode is looked up only after raw key selection succeeded; without it no raw handlers are
  // added and keyState_ stays empty.
  if (selectRawKeyEvents(connection_.raw(), connection_.root())) {
    xinputOpcode_ = xinputOpcode(connection_.raw());
  }
  if (xinputOpcode_) {
    const auto onRawKey = [this](const xcb_generic_event_t& event) {
      if (auto key = rawKeyOf(event, *xinputOpcode_)) rawKey(*key);
    };
    for (std::uint16_t type : {XCB_INPUT_RAW_KEY_PRESS, XCB_INPUT_RAW_KEY_RELEASE}) {
      handlers_.push_back(connection_.addGenericEventHandler(*xinputOpcode_, type, onRawKey));
    }
  }
  keymapHandler_ = grabs_.onKeymapChanged([this] { keymapChanged(); });
  // Called once directly so keyState_ exists for the map grabs_ loaded at construction; the
  // handler covers only later changes.
  keymapChanged();
}

X11HotkeyRegistrar::~X11HotkeyRegistrar() {
  grabs_.removeKeymapHandler(keymapHandler_);
  for (auto id : handlers_) connection_.removeEventHandler(id);
}

bool X11HotkeyRegistrar::registerHotKey(const std::string& identifier, const HotKeyChord& chord,
                                        Handler handler) {
  if (chord.doubledModifiers) {
    // Doubled-modifier chords take no grab; they are accepted only while keyState_ exists and the
    // mask passes isSingleClassicModifier.
    if (!keyState_ || !isSingleClassicModifier(chord.modifiers)) return false;
  } else if (!grabs_.grab(GrabClient::hotkeys, chord)) {
    return false;
  }
  // Stored only after the grab or the checks succeeded, so a refused chord leaves no registration
  // behind.
  registrations_.push_back({identifier, chord, std::move(handler)});
  return true;
}

void X11HotkeyRegistrar::unregisterAll() {
  grabs_.ungrabAll(GrabClient::hotkeys);
  registrations_.clear();
}

void X11HotkeyRegistrar::keyPressed(const xcb_key_press_event_t& press) {
  if (suspended_) return;
  // chordOf yields a chord only when hotkeys is the first client holding that key and modifiers,
  // so a chord the tap also grabbed fires nothing here.
  if (auto chord = grabs_.chordOf(press, GrabClient::hotkeys)) fire(*chord);
}

void X11HotkeyRegistrar::rawKey(const RawKey& key) {
  if (!keyState_) return;
  const auto event = keyState_->rawKey(key.keycode, key.pressed);
  if (!event) return;
  if (event->type == KeyEventType::keyDown) {
    doubleTaps_.keyDown();
    return;
  }
  const double seconds = key.time / kMillisecondsPerSecond;
  if (auto modifier = doubleTaps_.modifiersChanged(event->flags, seconds)) {
    // The synthesized chord has key code 0, the tapped modifier's classic mask and
    // doubledModifiers set.
    fire({0, classicMaskOfEventFlags(*modifier), true});
  }
}

// A handler may register or unregister: run those registered when the key came.
void X11HotkeyRegistrar::fire(const HotKeyChord& chord) {
  std::vector<std::pair<std::string, Handler>> matching;
  for (const auto& registration : registrations_) {
    const HotKeyChord& registered = registration.chord;
    // Doubled chords compare only the flag and the modifiers, since the synthesized one carries
    // key code 0; other chords need full equality.
    const bool same = chord.doubledModifiers
                          ? registered.doubledModifiers && registered.modifiers == chord.modifiers
                          : registered == chord;
    if (same) matching.emplace_back(registration.identifier, registration.handler);
  }
  for (const auto& [identifier, handler] : matching) handler(identifier);
}

void X11HotkeyRegistrar::keymapChanged() {
  const X11Keymap* keymap = grabs_.keymap();
  // Without a map or raw events the state is dropped, so new doubled-modifier chords are refused
  // and raw keys are ignored.
  if (!keymap || !xinputOpcode_) {
    keyState_.reset();
  } else if (keyState_) {
    keyState_->useKeymap(*keymap);
  } else {
    keyState_.emplace(*keymap);
  }
}

}  // namespace tilora
