#pragma once

#include <string_view>

namespace tilora {

// Text equality that also counts canonically equivalent Unicode texts as equal
// (for example "é" as one code point or as "e" with a combining accent): both
// texts are compared in normalisation form C. Texts that are not valid UTF-8
// compare byte for byte. Fits `TextEquivalence`.
bool canonicalTextEquality(std::string_view a, std::string_view b);

}  // namespace tilora
