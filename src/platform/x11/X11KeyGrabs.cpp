/*
 * Keeps one table of passive root-window key grabs, shared by the key tap and the hotkeys. Each
 * request resolves its chord to keycodes and a modifier mask on the current X11Keymap. It then
 * grabs only the keycode and modifier pairs that no other held request covers, and releasing
 * likewise ungrabs only pairs no remaining held request covers. Refused requests stay in the
 * table. When MappingNotify or XKB events change the map, everything is released on the old map
 * and each request is retried, in order, on the new one before the registered handlers run.
 */
#include "platform/x11/X11KeyGrabs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "arch/DebugLog.h"
#include "platform/ModifierMasks.h"
#include "platform/x11/X11KeyboardEvents.h"
#include "platform/xkb/PositionalKeys.h"

namespace tilora {

namespace {

// Only the low eight bits of a key event's state are modifiers; the higher bits are pointer
// buttons.
constexpr std::uint16_t kModifierBits = 0xff;

struct ModifierName {
  std::uint32_t mask;
  const char* name;
};

// Used only for log text, in this order, e.g. Control+Shift+ before the key's name.
constexpr std::array<ModifierName, 4> kModifierNames = {{
    {ClassicModifiers::control, "Control"},
    {ClassicModifiers::option, "Alt"},
    {ClassicModifiers::shift, "Shift"},
    {ClassicModifiers::command, "Super"},
}};

bool covers(const std::vector<xcb_keycode_t>& keycodes, xcb_keycode_t keycode) {
  return std::find(keycodes.begin(), keycodes.end(), keycode) != keycodes.end();
}

}  // namespace

X11KeyGrabs::X11KeyGrabs(X11Connection& connection)
    : connection_(connection), keymap_(X11Keymap::load(connection.raw())) {
  // XKB map events are selected only when a map loaded; the MappingNotify handler is added either
  // way.
  if (keymap_) selectKeymapEvents(connection_.raw());
  const auto xkb = xkbFirstEvent(connection_.raw());
  const auto onEvent = [this, xkb](const xcb_generic_event_t& event) {
    if (isKeymapChange(event, xkb)) reloadKeymap();
  };
  handlers_.push_back(connection_.addEventHandler(XCB_MAPPING_NOTIFY, onEvent));
  // The XKB handler exists only when the server has the extension.
  if (xkb) handlers_.push_back(connection_.addEventHandler(*xkb, onEvent));
}

X11KeyGrabs::~X11KeyGrabs() {
  for (auto client : {GrabClient::keyTap, GrabClient::hotkeys}) ungrabAll(client);
  for (auto id : handlers_) connection_.removeEventHandler(id);
}

bool X11KeyGrabs::grab(GrabClient client, const HotKeyChord& chord) {
  // Doubled-modifier chords never enter requests_, so they never appear in refused().
  if (chord.doubledModifiers) return false;
  requests_.push_back({client, chord});
  // The request stays even when hold fails, so refused() lists it and a later map may still grab
  // it.
  return hold(requests_.back());
}

void X11KeyGrabs::ungrabAll(GrabClient client) {
  std::vector<Request> released;
  std::vector<Request> kept;
  for (auto& request : requests_) {
    (request.client == client ? released : kept).push_back(std::move(request));
  }
  // requests_ is replaced before releaseUnheld runs, so isHeld sees only the kept requests when
  // deciding which keys to ungrab.
  requests_ = std::move(kept);
  releaseUnheld(released);
  // Nothing may follow that would send the ungrabs: keys typed next (into a
  // hotkey recorder) must already find them gone.
  xcb_flush(connection_.raw());
}

std::vector<HotKeyChord> X11KeyGrabs::refused(GrabClient client) const {
  std::vector<HotKeyChord> chords;
  for (const auto& request : requests_) {
    if (request.client == client && !request.held) chords.push_back(request.chord);
  }
  return chords;
}

std::optional<HotKeyChord> X11KeyGrabs::chordOf(const xcb_key_press_event_t& press,
                                                GrabClient client) const {
  if (!keymap_) return std::nullopt;
  // Grabs were made for every lock combination, so the keymap's lock bits are masked off: state
  // Control|Lock matches a Control request.
  const auto modifiers =
      static_cast<std::uint16_t>(press.state & kModifierBits & ~keymap_->lockMask());
  const Request* first = nullptr;
  for (const auto& request : requests_) {
    if (!request.held || request.modifiers != modifiers) continue;
    if (!covers(request.keycodes, press.detail)) continue;
    // The client that sorts lowest wins, so keyTap beats hotkeys on a shared key, and a press
    // meant for the other client yields none.
    if (!first || request.client < first->client) first = &request;
  }
  if (!first || first->client != client) return std::nullopt;
  return first->chord;
}

X11KeyGrabs::HandlerId X11KeyGrabs::onKeymapChanged(std::function<void()> handler) {
  keymapChanged_.emplace(nextHandlerId_, std::move(handler));
  // Ids count up from 0 and are not reused within this table.
  return nextHandlerId_++;
}

void X11KeyGrabs::removeKeymapHandler(HandlerId id) {
  keymapChanged_.erase(id);
}

bool X11KeyGrabs::hold(Request& request) {
  auto resolved = resolve(request);
  if (!resolved) return false;
  std::vector<xcb_keycode_t> fresh;
  for (xcb_keycode_t keycode : resolved->keycodes) {
    if (!isHeld(keycode, resolved->modifiers)) fresh.push_back(keycode);
  }
  // Only keys not yet held with the same modifiers are sent. If the tap already holds Control+A, a
  // hotkey Control+A sends nothing and is held at once.
  if (!fresh.empty() && !this->request(fresh, resolved->modifiers, request.chord)) return false;
  // The resolved copy keeps the client and chord and carries the new keycodes and modifiers.
  request = std::move(*resolved);
  request.held = true;
  return true;
}

std::optional<X11KeyGrabs::Request> X11KeyGrabs::resolve(Request request) const {
  if (!keymap_) return std::nullopt;
  // The chord's classic modifiers become this keyboard's modifier mask, which is absent when a
  // modifier has no key here.
  const auto modifiers = keymap_->modifierMask(eventFlagsOfClassicMask(request.chord.modifiers));
  request.keycodes.clear();
  // A positional key names one physical key and gives at most one keycode; a keysym may be typed
  // by several keycodes, and all are grabbed.
  if (auto position = positionalKeyName(request.chord.keyCode)) {
    if (auto keycode = keymap_->keycodeNamed(*position)) request.keycodes.push_back(*keycode);
  } else if (auto keysym = keys_.keysymForKeyCode(request.chord.keyCode)) {
    request.keycodes = keymap_->keycodesFor(*keysym);
  }
  if (request.keycodes.empty() || !modifiers) {
    debugLog("x11: ", describe(request.chord), " cannot be typed on this keyboard; it is left out");
    return std::nullopt;
  }
  request.modifiers = *modifiers;
  return request;
}

bool X11KeyGrabs::isHeld(xcb_keycode_t keycode, std::uint16_t modifiers) const {
  return std::ranges::any_of(requests_, [&](const Request& request) {
    return request.held && request.modifiers == modifiers && covers(request.keycodes, keycode);
  });
}

bool X11KeyGrabs::request(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t modifiers,
                          const HotKeyChord& chord) {
  xcb_connection_t* raw = connection_.raw();
  std::vector<xcb_void_cookie_t> cookies;
  for (xcb_keycode_t keycode : keycodes) {
    // Each lock combination gets its own grab so the chord still works with a lock on.
    for (std::uint16_t locks : keymap_->lockCombinations()) {
      cookies.push_back(xcb_grab_key_checked(raw, 0, connection_.root(), modifiers | locks, keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
  }
  // All grabs are sent before any is checked, so the server handles them together before the first
  // check waits.
  bool failed = false;
  bool taken = false;
  for (auto cookie : cookies) {
    XcbPtr<xcb_generic_error_t> error(xcb_request_check(raw, cookie));
    if (!error) continue;
    failed = true;
    // XCB_ACCESS means another client holds that grab; any other error only gets the generic
    // message.
    taken = taken || error->error_code == XCB_ACCESS;
  }
  if (!failed) return true;
  // On any failure every combination sent is ungrabbed, even those that succeeded, so a chord is
  // held whole or not at all. These keys were fresh, so no other request loses them.
  release(keycodes, modifiers);
  if (taken) {
    debugLog("x11: ", describe(chord),
             " is already taken by another program, so it stays with that program here; "
             "free it there (for example in the window manager's keyboard shortcuts) or "
             "choose another key combination");
  } else {
    debugLog("x11: the X server refused to grab ", describe(chord), "; it is left out");
  }
  return false;
}

void X11KeyGrabs::release(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t modifiers) {
  for (xcb_keycode_t keycode : keycodes) {
    for (std::uint16_t locks : keymap_->lockCombinations()) {
      // Unchecked and unflushed; ungrabAll flushes, and other callers rely on later traffic.
      xcb_ungrab_key(connection_.raw(), keycode, connection_.root(), modifiers | locks);
    }
  }
}

void X11KeyGrabs::releaseUnheld(const std::vector<Request>& released) {
  for (const auto& request : released) {
    // A request never held grabbed nothing, so there is nothing to release.
    if (!request.held) continue;
    std::vector<xcb_keycode_t> unheld;
    for (xcb_keycode_t keycode : request.keycodes) {
      if (!isHeld(keycode, request.modifiers)) unheld.push_back(keycode);
    }
    release(unheld, request.modifiers);
  }
}

// The grabs of the old map are released on the old map's keys, then every
// chord asked for is tried on the new one, in the order asked. A map like the
// old one changes nothing.
void X11KeyGrabs::reloadKeymap() {
  auto fresh = X11Keymap::load(connection_.raw());
  // A failed load after a good map falls through: every grab is released and every request stays
  // unheld.
  if (fresh && keymap_ && fresh->sameAs(*keymap_)) return;
  for (auto& request : requests_) {
    // Released before keymap_ is replaced, since the stored keycodes and the lock combinations
    // belong to the old map.
    if (request.held) release(request.keycodes, request.modifiers);
    // held is cleared on every request before any hold, or isHeld would count old-map keys as
    // already taken.
    request.held = false;
  }
  keymap_ = std::move(fresh);
  // Failures are logged and leave held false, so refused() reports them afterwards.
  for (auto& request : requests_) hold(request);
  // A handler may add or remove handlers.
  const auto handlers = keymapChanged_;
  for (const auto& [id, handler] : handlers) handler();
}

std::string X11KeyGrabs::describe(const HotKeyChord& chord) const {
  std::string text;
  for (const auto& modifier : kModifierNames) {
    if ((chord.modifiers & modifier.mask) != 0) text += std::string(modifier.name) + "+";
  }
  const auto name = keys_.nameForKeyCode(chord.keyCode);
  // A key code without a known name is shown by number, e.g. key 42.
  return text + name.value_or("key " + std::to_string(chord.keyCode));
}

}  // namespace tilora
