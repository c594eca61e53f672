/*
 * Compares versions by their leading dot-separated numbers. numbersOf reads them after an optional
 * v, and compareReleaseVersions compares them part by part, with missing parts counting as zero.
 */
#include "platform/ReleaseVersion.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace tilora {

namespace {

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string_view withoutPrefix(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  return text;
}

// The numbers before the first character that is neither a digit nor a dot
// between numbers.
std::vector<std::uint64_t> numbersOf(std::string_view text) {
  text = withoutPrefix(text);
  std::vector<std::uint64_t> numbers;
  std::size_t at = 0;
  // Text that starts without a digit gives an empty list, which compares equal to "0".
  while (at < text.size() && isDigit(text[at])) {
    std::uint64_t number = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      number = number * 10 + static_cast<std::uint64_t>(text[at] - '0');
    }
    numbers.push_back(number);
    // A dot continues the list only when a digit follows it, so "1.2." and "1.2-beta" both stop at
    // [1, 2].
    if (at + 1 >= text.size() || text[at] != '.' || !isDigit(text[at + 1])) break;
    ++at;
  }
  return numbers;
}

}  // namespace

int compareReleaseVersions(std::string_view a, std::string_view b) {
  const std::vector<std::uint64_t> left = numbersOf(a);
  const std::vector<std::uint64_t> right = numbersOf(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::uint64_t l = i < left.size() ? left[i] : 0;
    const std::uint64_t r = i < right.size() ? right[i] : 0;
    // For example, "1.10" against "v1.9.5" compares [1, 10] with [1, 9, 5]. At index 1, 10 > 9, so
    // the result is 1 before the third part is looked at.
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

bool looksLikeReleaseVersion(std::string_view text) {
  text = withoutPrefix(text);
  // Only the first character after the prefix is checked, so "2x" counts and "v" alone does not.
  return !text.empty() && isDigit(text.front());
}

}  // namespace tilora
