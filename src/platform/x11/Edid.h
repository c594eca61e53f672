#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tilora {

// What a monitor's EDID block says of it.
struct Edid {
  // The three-letter manufacturer code ("DEL").
  std::string vendor;
  std::uint16_t product = 0;
  std::uint32_t serial = 0;
  // The monitor name descriptor (0xFC); empty when there is none.
  std::string name;

  // Absent when the bytes are not an EDID base block.
  static std::optional<Edid> parse(std::span<const std::uint8_t> bytes);

  bool operator==(const Edid&) const = default;
};

}  // namespace tilora
