#include "store/Lowercase.h"

namespace tilora {

namespace {

// Capitals from `first` to `last` whose small letter lies `offset` further on.
// In an alternating range only every second code point, from `first` on, is a
// capital; the small letter follows it.
struct CaseRange {
  char32_t first;
  char32_t last;
  int offset;
  bool alternating = false;
};

constexpr CaseRange kCaseRanges[] = {
    {U'A', U'Z', 0x20},            // A … Z
    {0xC0, 0xD6, 0x20},            // À … Ö
    {0xD8, 0xDE, 0x20},            // Ø … Þ
    {0x100, 0x12F, 1, true},       // Ā … Į
    {0x130, 0x130, 'i' - 0x130},   // İ
    {0x132, 0x137, 1, true},       // Ĳ … Ķ
    {0x139, 0x148, 1, true},       // Ĺ … Ň
    {0x14A, 0x177, 1, true},       // Ŋ … Ŷ
    {0x178, 0x178, 0xFF - 0x178},  // Ÿ
    {0x179, 0x17E, 1, true},       // Ź … Ž
    {0x386, 0x386, 0x26},          // Ά
    {0x388, 0x38A, 0x25},          // Έ Ή Ί
    {0x38C, 0x38C, 0x40},          // Ό
    {0x38E, 0x38F, 0x3F},          // Ύ Ώ
    {0x391, 0x3A1, 0x20},          // Α … Ρ
    {0x3A3, 0x3AB, 0x20},          // Σ … Ϋ
    {0x400, 0x40F, 0x50},          // Ѐ … Џ
    {0x410, 0x42F, 0x20},          // А … Я
};

char32_t lowercased(char32_t c) {
  for (const auto& range : kCaseRanges) {
    if (c < range.first || c > range.last) continue;
    if (range.alternating && (c - range.first) % 2 != 0) return c;
    return static_cast<char32_t>(static_cast<int>(c) + range.offset);
  }
  return c;
}

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  out.push_back(static_cast<char>(0xC0 | (c >> 6)));
  out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string lowercased(std::string_view text) {
  // Every capital handled is below U+0800, so one or two bytes long, and so is
  // its small letter.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      append(out, lowercased(char32_t{lead}));
    } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
               isContinuation(static_cast<unsigned char>(text[i + 1]))) {
      const auto next = static_cast<unsigned char>(text[++i]);
      append(out, lowercased(static_cast<char32_t>(((lead & 0x1F) << 6) | (next & 0x3F))));
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace tilora
