#pragma once

#include <string_view>

#include "platform/Uuid.h"

namespace tilora {

// A name-based (version 5, SHA-1) UUID of `name` in Tilora's namespace for
// displays: the same name gives the same UUID on every run and every machine.
Uuid displayUuidForName(std::string_view name);

}  // namespace tilora
