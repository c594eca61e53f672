/*
 * Checks lowercased, which turns capitals of Latin, Greek and Cyrillic in UTF-8 text into small
 * letters and passes other characters and malformed bytes through.
 */
#include "store/Lowercase.h"

#include <gtest/gtest.h>

#include <string>

namespace tilora {
namespace {

// Ÿ becomes ÿ and İ a plain i, while ß, ×, ÷, CJK and full-width letters stay as they are.
TEST(LowercaseTest, TurnsCapitalsOfLatinGreekAndCyrillicIntoSmallLetters) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Text Editor 2", "text editor 2"},
      {"ÉCOLE À ÞORN", "école à þorn"},
      {"× ÷ ß ÿ", "× ÷ ß ÿ"},
      {"ŁÓDŹ ŻÓŁW Ÿ İ", "łódź żółw ÿ i"},
      {"ĲsselŇ ĸ ŉ", "ĳsselň ĸ ŉ"},
      {"ΆΈΉΊΌΎΏ ΑΒΓ ΣΩΪΫ", "άέήίόύώ αβγ σωϊϋ"},
      {"ЁЖИК ЯБЛОКО Ђ", "ёжик яблоко ђ"},
      {"日本語 ＡＢＣ", "日本語 ＡＢＣ"},
  };
  for (const auto& c : cases) EXPECT_EQ(lowercased(c.text), c.expected) << c.text;
}

// The ASCII letter after a bad byte is still lowercased.
TEST(LowercaseTest, LeavesBytesThatAreNotUtf8AsTheyAre) {
  EXPECT_EQ(lowercased("A\xC3"), "a\xC3") << "a lead byte at the end";
  EXPECT_EQ(lowercased("\xC3Z"), "\xC3z") << "a lead byte without its continuation";
  EXPECT_EQ(lowercased("\x89Q"), "\x89q") << "a lone continuation byte";
  EXPECT_EQ(lowercased("\xC0\x81"), "\xC0\x81") << "an overlong encoding of a control character";
}

}  // namespace
}  // namespace tilora
