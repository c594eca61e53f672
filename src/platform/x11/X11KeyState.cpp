#include "platform/x11/X11KeyState.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/xkb/PositionalKeys.h"

namespace tilora {

namespace {

struct ModifierKey {
  xkb_keysym_t keysym;
  std::uint16_t keyCode;
};

// The program's own codes of the modifier keys (the classic virtual key codes,
// as the key table's other keys have them). Right Alt and AltGr are the right
// Option key.
constexpr auto kModifierKeys = std::to_array<ModifierKey>({
    {XKB_KEY_Super_L, 0x37},
    {XKB_KEY_Super_R, 0x36},
    {XKB_KEY_Shift_L, 0x38},
    {XKB_KEY_Shift_R, 0x3C},
    {XKB_KEY_Caps_Lock, 0x39},
    {XKB_KEY_Alt_L, 0x3A},
    {XKB_KEY_Meta_L, 0x3A},
    {XKB_KEY_Alt_R, 0x3D},
    {XKB_KEY_Meta_R, 0x3D},
    {XKB_KEY_ISO_Level3_Shift, 0x3D},
    {XKB_KEY_Control_L, 0x3B},
    {XKB_KEY_Control_R, 0x3E},
});

}  // namespace

X11KeyState::X11KeyState(const X11Keymap& keymap) : keymap_(&keymap), state_(keymap.newState()) {}

void X11KeyState::useKeymap(const X11Keymap& keymap) {
  keymap_ = &keymap;
  state_ = keymap.newState();
  for (xcb_keycode_t keycode : held_) xkb_state_update_key(state_.get(), keycode, XKB_KEY_DOWN);
  flags_ = heldFlags();
}

std::optional<KeyEvent> X11KeyState::rawKey(xcb_keycode_t keycode, bool pressed) {
  const auto found = std::find(held_.begin(), held_.end(), keycode);
  if (pressed && found == held_.end()) held_.push_back(keycode);
  if (!pressed && found != held_.end()) held_.erase(found);
  xkb_state_update_key(state_.get(), keycode, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
  flags_ = heldFlags();
  if (keymap_->isModifierKey(keycode)) {
    return KeyEvent{KeyEventType::flagsChanged, keyCodeOf(keycode), flags_};
  }
  if (!pressed) return std::nullopt;
  return KeyEvent{KeyEventType::keyDown, keyCodeOf(keycode), flags_};
}

std::uint64_t X11KeyState::heldFlags() const {
  const xkb_mod_mask_t held = xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_DEPRESSED);
  return keymap_->eventFlags(keymap_->modifierMaskOfXkb(held));
}

// A positional key code belongs to its physical key alone: another key that
// types the same character (say, "`" on an AZERTY 7 key) is not that key.
std::uint16_t X11KeyState::keyCodeOf(xcb_keycode_t keycode) const {
  if (auto positional = positionalKeyCode(keymap_->keyName(keycode))) return *positional;
  const xkb_keysym_t keysym = keymap_->baseKeysym(keycode);
  for (const auto& modifier : kModifierKeys) {
    if (modifier.keysym == keysym) return modifier.keyCode;
  }
  const auto byKeysym = keys_.keyCodeForKeysym(keysym);
  if (!byKeysym || positionalKeyName(*byKeysym)) return kUnknownKeyCode;
  return *byKeysym;
}

}  // namespace tilora
