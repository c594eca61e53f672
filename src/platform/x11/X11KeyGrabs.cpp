#include "platform/x11/X11KeyGrabs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "arch/DebugLog.h"
#include "platform/ModifierMasks.h"
#include "platform/x11/X11KeyboardEvents.h"

namespace tilora {

namespace {

constexpr std::uint16_t kModifierBits = 0xff;

struct ModifierName {
  std::uint32_t mask;
  const char* name;
};

constexpr std::array<ModifierName, 4> kModifierNames = {{
    {ClassicModifiers::control, "Control"},
    {ClassicModifiers::option, "Alt"},
    {ClassicModifiers::shift, "Shift"},
    {ClassicModifiers::command, "Super"},
}};

}  // namespace

X11KeyGrabs::X11KeyGrabs(X11Connection& connection)
    : connection_(connection), keymap_(X11Keymap::load(connection.raw())) {
  if (keymap_) selectKeymapEvents(connection_.raw());
  const auto xkb = xkbFirstEvent(connection_.raw());
  const auto onEvent = [this, xkb](const xcb_generic_event_t& event) {
    if (isKeymapChange(event, xkb)) reloadKeymap();
  };
  handlers_.push_back(connection_.addEventHandler(XCB_MAPPING_NOTIFY, onEvent));
  if (xkb) handlers_.push_back(connection_.addEventHandler(*xkb, onEvent));
}

X11KeyGrabs::~X11KeyGrabs() {
  ungrabAll();
  for (auto id : handlers_) connection_.removeEventHandler(id);
}

bool X11KeyGrabs::grab(const HotKeyChord& chord) {
  if (chord.doubledModifiers) return false;
  chords_.push_back(chord);
  auto resolved = resolve(chord);
  if (!resolved || !request(*resolved)) return false;
  grabs_.push_back(std::move(*resolved));
  return true;
}

void X11KeyGrabs::ungrabAll() {
  for (const auto& grab : grabs_) release(grab);
  grabs_.clear();
  chords_.clear();
}

std::optional<HotKeyChord> X11KeyGrabs::chordOf(const xcb_key_press_event_t& press) const {
  if (!keymap_) return std::nullopt;
  const auto modifiers =
      static_cast<std::uint16_t>(press.state & kModifierBits & ~keymap_->lockMask());
  for (const auto& grab : grabs_) {
    const bool sameKey =
        std::find(grab.keycodes.begin(), grab.keycodes.end(), press.detail) != grab.keycodes.end();
    if (sameKey && grab.modifiers == modifiers) return grab.chord;
  }
  return std::nullopt;
}

std::optional<X11KeyGrabs::Grab> X11KeyGrabs::resolve(const HotKeyChord& chord) const {
  if (!keymap_) return std::nullopt;
  const auto keysym = keys_.keysymForKeyCode(chord.keyCode);
  const auto modifiers = keymap_->modifierMask(eventFlagsOfClassicMask(chord.modifiers));
  std::vector<xcb_keycode_t> keycodes;
  if (keysym) keycodes = keymap_->keycodesFor(*keysym);
  if (keycodes.empty() || !modifiers) {
    debugLog("x11: ", describe(chord), " cannot be typed on this keyboard; it is left out");
    return std::nullopt;
  }
  return Grab{chord, std::move(keycodes), *modifiers};
}

bool X11KeyGrabs::request(const Grab& grab) {
  xcb_connection_t* raw = connection_.raw();
  std::vector<xcb_void_cookie_t> cookies;
  for (xcb_keycode_t keycode : grab.keycodes) {
    for (std::uint16_t locks : keymap_->lockCombinations()) {
      cookies.push_back(xcb_grab_key_checked(raw, 0, connection_.root(), grab.modifiers | locks,
                                             keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
  }
  bool failed = false;
  bool taken = false;
  for (auto cookie : cookies) {
    XcbPtr<xcb_generic_error_t> error(xcb_request_check(raw, cookie));
    if (!error) continue;
    failed = true;
    taken = taken || error->error_code == XCB_ACCESS;
  }
  if (!failed) return true;
  release(grab);
  if (taken) {
    debugLog("x11: ", describe(grab.chord),
             " is already taken by another program, so it stays with that program here; "
             "free it there (for example in the window manager's keyboard shortcuts) or "
             "choose another key combination");
  } else {
    debugLog("x11: the X server refused to grab ", describe(grab.chord), "; it is left out");
  }
  return false;
}

void X11KeyGrabs::release(const Grab& grab) {
  for (xcb_keycode_t keycode : grab.keycodes) {
    for (std::uint16_t locks : keymap_->lockCombinations()) {
      xcb_ungrab_key(connection_.raw(), keycode, connection_.root(), grab.modifiers | locks);
    }
  }
}

// The grabs of the old map are released on the old map's keys, then every
// chord asked for is tried on the new one. A map like the old one changes nothing.
void X11KeyGrabs::reloadKeymap() {
  auto fresh = X11Keymap::load(connection_.raw());
  if (fresh && keymap_ && fresh->sameAs(*keymap_)) return;
  for (const auto& grab : grabs_) release(grab);
  grabs_.clear();
  keymap_ = std::move(fresh);
  for (const auto& chord : chords_) {
    auto resolved = resolve(chord);
    if (resolved && request(*resolved)) grabs_.push_back(std::move(*resolved));
  }
  if (keymapChanged_) keymapChanged_();
}

std::string X11KeyGrabs::describe(const HotKeyChord& chord) const {
  std::string text;
  for (const auto& modifier : kModifierNames) {
    if ((chord.modifiers & modifier.mask) != 0) text += std::string(modifier.name) + "+";
  }
  const auto name = keys_.nameForKeyCode(chord.keyCode);
  return text + name.value_or("key " + std::to_string(chord.keyCode));
}

}  // namespace tilora
