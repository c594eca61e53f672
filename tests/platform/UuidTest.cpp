/*
 * Checks Uuid's text form, which is upper-case hex in 8-4-4-4-12 groups. It also checks that
 * parse() reads that text back in either case and refuses malformed text, and that random() makes
 * distinct version-four identifiers.
 */
#include "platform/Uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace tilora {
namespace {

TEST(UuidTest, WritesUpperCaseEightFourFourFourTwelve) {
  Uuid::Bytes bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                    0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe};
  // Bytes are written in order, two hex digits each, with hyphens after bytes 4, 6, 8 and 10.
  EXPECT_EQ(Uuid(bytes).toString(), "01234567-89AB-CDEF-1032-547698BADCFE");
}

TEST(UuidTest, ParsesItsOwnTextInEitherCase) {
  Uuid uuid = Uuid::random();
  EXPECT_EQ(Uuid::parse(uuid.toString()), uuid);
  std::string lower = uuid.toString();
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Uuid::parse(lower), uuid);
}

TEST(UuidTest, RejectsMalformedText) {
  // The cases are empty text, one digit short, a non-hex G, hyphens in the wrong places, and '+'
  // in place of a hyphen.
  for (const char* text :
       {"", "01234567-89AB-CDEF-1032-547698BADCF", "01234567-89AB-CDEF-1032-547698BADCFG",
        "0123456789AB-CDEF-1032-547698BADCFE-", "01234567+89AB-CDEF-1032-547698BADCFE"}) {
    EXPECT_FALSE(Uuid::parse(text).has_value()) << text;
  }
}

TEST(UuidTest, RandomIdentifiersAreVersionFourAndDistinct) {
  std::set<Uuid> seen;
  for (int i = 0; i < 1000; ++i) {
    Uuid uuid = Uuid::random();
    // The top four bits of byte 6 hold the version, 4, and the top two bits of byte 8 hold the RFC
    // 4122 variant, binary 10.
    EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
    EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
    seen.insert(uuid);
  }
  // Any repeat among the 1000 would leave the set smaller.
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace tilora
