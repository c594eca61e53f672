#include "platform/x11/X11Keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "arch/DebugLog.h"
#include "platform/KeyEvents.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

namespace {

// The X modifier bits in order: Shift, Lock, Control, Mod1 … Mod5.
constexpr std::array<const char*, 8> kModifierNames = {XKB_MOD_NAME_SHIFT,
                                                       XKB_MOD_NAME_CAPS,
                                                       XKB_MOD_NAME_CTRL,
                                                       "Mod1",
                                                       "Mod2",
                                                       "Mod3",
                                                       "Mod4",
                                                       "Mod5"};
// The highest key code the core protocol can carry.
constexpr xkb_keycode_t kMaxKeycode = 255;
// The first of Mod1 … Mod5: the bits a role can be on.
constexpr int kFirstFreeModifier = 3;

enum class Role : std::uint8_t { none, super, alt, meta, numLock };

Role roleOf(xkb_keysym_t keysym) {
  switch (keysym) {
    case XKB_KEY_Super_L:
    case XKB_KEY_Super_R:
      return Role::super;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
      return Role::alt;
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R:
      return Role::meta;
    case XKB_KEY_Num_Lock:
      return Role::numLock;
    default:
      return Role::none;
  }
}

void claim(std::uint16_t& role, std::uint16_t bit) {
  if (role == 0) role = bit;
}

}  // namespace

std::unique_ptr<X11Keymap> X11Keymap::load(xcb_connection_t* connection) {
  if (!xkb_x11_setup_xkb_extension(
          connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
    debugLog("x11: the X server has no usable XKB extension; keys cannot be read");
    return nullptr;
  }
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
  std::unique_ptr<xkb_context, XkbContextUnref> context(
      xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
  if (device < 0 || !context) return nullptr;
  std::unique_ptr<xkb_keymap, XkbKeymapUnref> keymap(xkb_x11_keymap_new_from_device(
      context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) {
    debugLog("x11: cannot read the keyboard map of the X server");
    return nullptr;
  }
  std::unique_ptr<X11Keymap> loaded(new X11Keymap(std::move(context), std::move(keymap)));
  loaded->readModifierMapping(connection);
  return loaded;
}

X11Keymap::X11Keymap(std::unique_ptr<xkb_context, XkbContextUnref> context,
                     std::unique_ptr<xkb_keymap, XkbKeymapUnref> keymap)
    : context_(std::move(context)), keymap_(std::move(keymap)) {
  for (std::size_t i = 0; i < kModifierNames.size(); ++i) {
    xkbIndices_[i] = xkb_keymap_mod_get_index(keymap_.get(), kModifierNames[i]);
  }
  if (char* text = xkb_keymap_get_as_string(keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1)) {
    text_ = text;
    std::free(text);
  }
}

bool X11Keymap::sameAs(const X11Keymap& other) const {
  return text_ == other.text_ && roles_ == other.roles_ && modifierKeys_ == other.modifierKeys_;
}

// Alt is the bit of Alt_L or Alt_R, or of Meta_L or Meta_R when no Alt key sets one.
void X11Keymap::readModifierMapping(xcb_connection_t* connection) {
  xcb_generic_error_t* error = nullptr;
  XcbPtr<xcb_get_modifier_mapping_reply_t> mapping(
      xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), &error));
  std::free(error);
  if (!mapping) {
    debugLog("x11: cannot read the modifier mapping; Super and Alt are unknown");
    return;
  }
  const int perModifier = mapping->keycodes_per_modifier;
  const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
  std::uint16_t meta = 0;
  for (int row = 0; row < static_cast<int>(kModifierNames.size()); ++row) {
    const auto bit = static_cast<std::uint16_t>(1u << row);
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t keycode = keycodes[row * perModifier + i];
      if (keycode == 0) continue;
      modifierKeys_.push_back(keycode);
      if (row < kFirstFreeModifier) continue;
      for (xkb_keysym_t keysym : keysymsOf(keycode)) {
        switch (roleOf(keysym)) {
          case Role::super:
            claim(roles_.super, bit);
            break;
          case Role::alt:
            claim(roles_.alt, bit);
            break;
          case Role::meta:
            claim(meta, bit);
            break;
          case Role::numLock:
            claim(roles_.numLock, bit);
            break;
          case Role::none:
            break;
        }
      }
    }
  }
  claim(roles_.alt, meta);
}

std::vector<xkb_keysym_t> X11Keymap::keysymsOf(xcb_keycode_t keycode) const {
  std::vector<xkb_keysym_t> keysyms;
  const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_.get(), keycode, 0);
  for (xkb_level_index_t level = 0; level < levels; ++level) {
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, 0, level, &syms);
    keysyms.insert(keysyms.end(), syms, syms + std::max(count, 0));
  }
  return keysyms;
}

std::vector<xcb_keycode_t> X11Keymap::keycodesFor(xkb_keysym_t keysym) const {
  std::vector<xcb_keycode_t> keycodes;
  const xkb_keycode_t min = xkb_keymap_min_keycode(keymap_.get());
  const xkb_keycode_t max =
      std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap_.get()), kMaxKeycode);
  for (xkb_keycode_t keycode = min; keycode <= max; ++keycode) {
    if (baseKeysym(static_cast<xcb_keycode_t>(keycode)) == keysym) {
      keycodes.push_back(static_cast<xcb_keycode_t>(keycode));
    }
  }
  if (!keycodes.empty()) return keycodes;
  for (xkb_keycode_t keycode = min; keycode <= max; ++keycode) {
    const auto all = keysymsOf(static_cast<xcb_keycode_t>(keycode));
    if (std::find(all.begin(), all.end(), keysym) != all.end()) {
      return {static_cast<xcb_keycode_t>(keycode)};
    }
  }
  return keycodes;
}

std::optional<xcb_keycode_t> X11Keymap::keycodeNamed(std::string_view xkbName) const {
  const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap_.get(), std::string(xkbName).c_str());
  if (keycode == XKB_KEYCODE_INVALID || keycode > kMaxKeycode) return std::nullopt;
  return static_cast<xcb_keycode_t>(keycode);
}

std::string_view X11Keymap::keyName(xcb_keycode_t keycode) const {
  const char* name = xkb_keymap_key_get_name(keymap_.get(), keycode);
  return name ? std::string_view(name) : std::string_view();
}

xkb_keysym_t X11Keymap::baseKeysym(xcb_keycode_t keycode) const {
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, 0, 0, &syms);
  return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

bool X11Keymap::isModifierKey(xcb_keycode_t keycode) const {
  return std::find(modifierKeys_.begin(), modifierKeys_.end(), keycode) != modifierKeys_.end();
}

std::optional<std::uint16_t> X11Keymap::modifierMask(std::uint64_t eventFlags) const {
  const std::array<std::pair<std::uint64_t, std::uint16_t>, 4> bits = {{
      {EventFlags::command, roles_.super},
      {EventFlags::option, roles_.alt},
      {EventFlags::control, XCB_MOD_MASK_CONTROL},
      {EventFlags::shift, XCB_MOD_MASK_SHIFT},
  }};
  std::uint16_t mask = 0;
  for (const auto& [flag, bit] : bits) {
    if ((eventFlags & flag) == 0) continue;
    if (bit == 0) return std::nullopt;
    mask |= bit;
  }
  return mask;
}

std::uint64_t X11Keymap::eventFlags(std::uint16_t modifierMask) const {
  const std::array<std::pair<std::uint16_t, std::uint64_t>, 4> flags = {{
      {roles_.super, EventFlags::command},
      {roles_.alt, EventFlags::option},
      {XCB_MOD_MASK_CONTROL, EventFlags::control},
      {XCB_MOD_MASK_SHIFT, EventFlags::shift},
  }};
  std::uint64_t result = 0;
  for (const auto& [bit, flag] : flags) {
    if (bit != 0 && (modifierMask & bit) != 0) result |= flag;
  }
  return result;
}

std::uint16_t X11Keymap::modifierMaskOfXkb(xkb_mod_mask_t mods) const {
  std::uint16_t mask = 0;
  for (std::size_t bit = 0; bit < xkbIndices_.size(); ++bit) {
    const xkb_mod_index_t index = xkbIndices_[bit];
    if (index != XKB_MOD_INVALID && (mods & (1u << index)) != 0) mask |= 1u << bit;
  }
  return mask;
}

std::vector<std::uint16_t> X11Keymap::lockCombinations() const {
  std::vector<std::uint16_t> combinations{0, XCB_MOD_MASK_LOCK};
  if (roles_.numLock != 0) {
    combinations.push_back(roles_.numLock);
    combinations.push_back(XCB_MOD_MASK_LOCK | roles_.numLock);
  }
  return combinations;
}

std::uint16_t X11Keymap::lockMask() const {
  return XCB_MOD_MASK_LOCK | roles_.numLock;
}

}  // namespace tilora
