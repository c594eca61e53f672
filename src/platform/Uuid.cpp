/*
 * Makes, reads and writes 128-bit identifiers. random fills the bytes from a per-thread generator,
 * parse reads the dashed hexadecimal form in either case, and toString writes it in upper case.
 * The std::hash specialisation folds the bytes for unordered containers.
 */
#include "platform/Uuid.h"

#include <random>

namespace tilora {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDashPosition(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

Uuid Uuid::random() {
  // Each thread has its own engine, seeded once from random_device, so threads share no generator
  // state.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  Bytes bytes;
  for (std::size_t i = 0; i < bytes.size(); i += 8) {
    std::uint64_t word = engine();
    // Each 64-bit draw fills eight bytes, lowest byte first, so two draws fill all 16.
    for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  // Sets the version nibble to 4 and the variant's top two bits to 10, as version 4 identifiers
  // carry.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  // Dashes sit at 8, 13, 18 and 23. The 32 other characters are hex digits, two per byte.
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isDashPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    int value = hexValue(text[i]);
    if (value < 0) return std::nullopt;
    // An even nibble goes into the high half and an odd one into the low half, so "A3" becomes
    // byte 0xA3.
    bytes[nibble / 2] =
        static_cast<std::uint8_t>(bytes[nibble / 2] | (value << (nibble % 2 ? 0 : 4)));
    ++nibble;
  }
  return Uuid(bytes);
}

std::string Uuid::toString() const {
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHexDigits[bytes_[i] >> 4]);
    text.push_back(kHexDigits[bytes_[i] & 0x0F]);
  }
  return text;
}

}  // namespace tilora

std::size_t std::hash<tilora::Uuid>::operator()(const tilora::Uuid& uuid) const noexcept {
  // FNV-1a: each byte is xored in, then multiplied by the prime, in byte order.
  std::size_t h = 1469598103934665603ULL;
  for (auto byte : uuid.bytes()) h = (h ^ byte) * 1099511628211ULL;
  return h;
}
