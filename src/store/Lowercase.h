#pragma once

#include <string>
#include <string_view>

namespace tilora {

// `text` (UTF-8) with the capital letters of the Latin (Basic, Latin-1 and
// Extended-A), Greek and Cyrillic alphabets turned into small ones. Every other
// character, and any byte that is not valid UTF-8, stays as it is.
std::string lowercased(std::string_view text);

}  // namespace tilora
