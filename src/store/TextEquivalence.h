#pragma once

#include <functional>
#include <string_view>

namespace tilora {

// Decides whether two texts are the same text. Exact equality, except that a
// platform with a Unicode library may also count canonically equivalent texts
// (the same characters in another encoding) as equal.
using TextEquivalence = std::function<bool(std::string_view, std::string_view)>;

// Byte-for-byte equality: case-sensitive, no trimming, no normalisation.
inline bool exactTextEquality(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace tilora
