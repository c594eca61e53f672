/*
 * Checks canonicalTextEquality against a table of pairs. Each pair is checked in both orders, so
 * symmetry is tested too, and the case's label names any failure. Canonical equivalents must
 * match, while case, blanks, missing accents, compatibility-only forms and bytes after a NUL must
 * not. Invalid UTF-8 is compared byte for byte.
 */
#include "platform/xdg/CanonicalTextEquality.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tilora {
namespace {

using namespace std::string_view_literals;

struct Case {
  // string_view literals with sv keep the embedded NUL bytes of the last case, which a const char*
  // would cut off.
  std::string_view a;
  std::string_view b;
  bool equal;
  const char* what;
};

TEST(CanonicalTextEqualityTest, EqualsCanonicallyEquivalentTextsOnly) {
  const std::vector<Case> cases{
      {"Notes", "Notes", true, "identical"},
      {"", "", true, "both empty"},
      {"Caf\xC3\xA9", "Cafe\xCC\x81", true, "precomposed and decomposed acute"},
      {"\xC3\x85", "\xE2\x84\xAB", true, "A with ring and the Angstrom sign"},
      {"q\xCC\xA3\xCC\x87", "q\xCC\x87\xCC\xA3", true, "combining marks in either order"},
      {"Notes", "notes", false, "letter case"},
      {"Notes", "Notes ", false, "trailing blank"},
      {"Cafe", "Caf\xC3\xA9", false, "accent missing"},
      {"\xEF\xAC\x81le", "file", false, "ligature is only compatibility-equivalent"},
      {"Caf\xC3\xA9\xFF", "Cafe\xCC\x81\xFF", false, "invalid UTF-8 compares by bytes"},
      {"\xFF", "\xFF", true, "equal invalid bytes"},
      {"a\0b"sv, "a\0c"sv, false, "text after a NUL byte still counts"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canonicalTextEquality(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(canonicalTextEquality(c.b, c.a), c.equal) << c.what << ", swapped";
  }
}

}  // namespace
}  // namespace tilora
