#pragma once

#include <string_view>

namespace tilora {

// Compares two release versions written as dot-separated numbers ("1.10.2"),
// optionally after a "v" and before a suffix ("1.2.0-beta", which counts as
// 1.2.0). Missing parts count as 0, so "1.2" and "1.2.0" are equal. Negative
// when `a` is older than `b`, 0 when equal, positive when newer.
int compareReleaseVersions(std::string_view a, std::string_view b);

// Whether `text` starts with a version number, after an optional "v".
bool looksLikeReleaseVersion(std::string_view text);

}  // namespace tilora
