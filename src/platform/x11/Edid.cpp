/*
 * Parses the first 128-byte EDID block. It checks the fixed header, decodes the packed vendor
 * letters and the little-endian product and serial numbers, and takes the first monitor-name
 * descriptor among four 18-byte descriptors starting at byte 54.
 */
#include "platform/x11/Edid.h"

#include <algorithm>
#include <array>

namespace tilora {

namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::array<std::uint8_t, 8> kHeader{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kDescriptorsStart = 54;
constexpr std::size_t kDescriptorSize = 18;
constexpr std::size_t kDescriptorCount = 4;
constexpr std::uint8_t kNameTag = 0xFC;
constexpr std::size_t kTextStart = 5;

std::string vendorOf(std::span<const std::uint8_t> block) {
  // Three letters of five bits each, 'A' = 1, big-endian in bytes 8 and 9.
  const unsigned packed = (unsigned{block[8]} << 8) | block[9];
  std::string vendor;
  for (int shift : {10, 5, 0})
    vendor.push_back(static_cast<char>('A' - 1 + ((packed >> shift) & 0x1F)));
  return vendor;
}

std::string descriptorText(std::span<const std::uint8_t> descriptor) {
  std::string text(descriptor.begin() + kTextStart, descriptor.end());
  // The name ends at the first newline; trailing spaces and NULs are padding.
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string nameOf(std::span<const std::uint8_t> block) {
  for (std::size_t i = 0; i < kDescriptorCount; ++i) {
    auto descriptor = block.subspan(kDescriptorsStart + i * kDescriptorSize, kDescriptorSize);
    // Display descriptors start with three zero bytes, then their tag.
    if (descriptor[0] == 0 && descriptor[1] == 0 && descriptor[2] == 0 &&
        descriptor[3] == kNameTag) {
      return descriptorText(descriptor);
    }
  }
  return {};
}

}  // namespace

std::optional<Edid> Edid::parse(std::span<const std::uint8_t> bytes) {
  // Input that is too short or has the wrong header yields nothing; bytes past the first block are
  // ignored.
  if (bytes.size() < kBlockSize || !std::equal(kHeader.begin(), kHeader.end(), bytes.begin())) {
    return std::nullopt;
  }
  auto block = bytes.first(kBlockSize);
  // Product and serial are little-endian: bytes 0x34 0x12 give product 0x1234.
  return Edid{
      .vendor = vendorOf(block),
      .product = static_cast<std::uint16_t>(block[10] | (block[11] << 8)),
      .serial = static_cast<std::uint32_t>(block[12] | (block[13] << 8) | (block[14] << 16) |
                                           (std::uint32_t{block[15]} << 24)),
      .name = nameOf(block),
  };
}

}  // namespace tilora
