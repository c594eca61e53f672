#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/KeyChord.h"

namespace tilora {

// The modifiers of a classic mask as Linux users write them, each followed by
// "+", in the order Ctrl, Alt, Shift, Super: "Ctrl+Alt+". Empty for none.
std::string modifierText(std::uint32_t classicMask);

// A key of the key table under the name printed on it: "L" for "l", "Enter"
// for "Return", "[" for "bracketleft", "Page Up" for "Prior". A name it does
// not know is shown as it is.
std::string keyText(std::string_view keyName);

// A chord as Linux users write it: "Ctrl+Alt+L", "Super+Tab", "Shift+F5"; a
// double tap of a modifier as "Double Ctrl"; a chord without a key as its
// modifiers alone ("Super").
std::string chordText(const KeyChord& chord);

}  // namespace tilora
