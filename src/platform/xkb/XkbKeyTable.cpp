/*
 * Holds the key codes of kKeyMappings with their keysyms and keysym names. The constructor builds
 * the table once, and nothing changes it afterwards. Each lookup is a linear scan that takes the
 * first matching entry. Names are matched by turning them into keysyms with libxkbcommon.
 */
#include "platform/xkb/XkbKeyTable.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>

#include "platform/xkb/KeyMapping.h"

namespace tilora {

namespace {

// Long enough for every keysym name.
constexpr std::size_t kNameCapacity = 64;

std::string keysymName(std::uint32_t keysym) {
  std::array<char, kNameCapacity> buffer{};
  // An invalid keysym gives -1 and an empty name. Like snprintf, the call may report more
  // characters than fit, so min keeps the copy within what was written.
  const int length = xkb_keysym_get_name(keysym, buffer.data(), buffer.size());
  if (length <= 0) return {};
  return std::string(buffer.data(), std::min<std::size_t>(length, buffer.size() - 1));
}

}  // namespace

XkbKeyTable::XkbKeyTable() {
  entries_.reserve(kKeyMappings.size());
  for (const auto& mapping : kKeyMappings) {
    entries_.push_back({mapping.keyCode, mapping.keysym, keysymName(mapping.keysym)});
  }
}

std::optional<std::uint16_t> XkbKeyTable::keyCodeForName(std::string_view name) const {
  // The keysym parser wants a terminated string.
  const std::string text(name);
  // Parsing without flags is case-sensitive; an unknown name gives no key code.
  const xkb_keysym_t keysym = xkb_keysym_from_name(text.c_str(), XKB_KEYSYM_NO_FLAGS);
  if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
  return keyCodeForKeysym(keysym);
}

std::optional<std::string> XkbKeyTable::nameForKeyCode(std::uint16_t keyCode) const {
  const Entry* entry = entryForKeyCode(keyCode);
  if (!entry) return std::nullopt;
  return entry->name;
}

std::vector<std::string> XkbKeyTable::names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  // In kKeyMappings order; a keysym whose name could not be read appears as an empty string.
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

std::optional<std::uint32_t> XkbKeyTable::keysymForKeyCode(std::uint16_t keyCode) const {
  const Entry* entry = entryForKeyCode(keyCode);
  if (!entry) return std::nullopt;
  return entry->keysym;
}

std::optional<std::uint16_t> XkbKeyTable::keyCodeForKeysym(std::uint32_t keysym) const {
  // Lowercasing lets "A" find the entry that holds "a"; an entry holding an uppercase keysym is
  // never found this way.
  const xkb_keysym_t lower = xkb_keysym_to_lower(keysym);
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [lower](const Entry& entry) { return entry.keysym == lower; });
  if (found == entries_.end()) return std::nullopt;
  return found->keyCode;
}

const XkbKeyTable::Entry* XkbKeyTable::entryForKeyCode(std::uint16_t keyCode) const {
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [keyCode](const Entry& entry) { return entry.keyCode == keyCode; });
  // The pointer stays valid as long as the table, since entries_ changes only in the constructor.
  return found == entries_.end() ? nullptr : &*found;
}

}  // namespace tilora
