#pragma once

#include <ostream>

#include "store/AppInfo.h"

namespace tilora {

// Readable failure messages for catalogue comparisons.
inline void PrintTo(const AppInfo& app, std::ostream* out) {
  *out << "{" << app.bundleID << ", \"" << app.name << "\"}";
}

}  // namespace tilora
