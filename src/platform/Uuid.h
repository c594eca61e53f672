#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tilora {

// A 128-bit identifier, written in the 8-4-4-4-12 upper-case hexadecimal form.
class Uuid {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  Uuid() = default;
  explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

  // A fresh random (version 4) identifier.
  static Uuid random();
  // Reads the 8-4-4-4-12 form, in either case.
  static std::optional<Uuid> parse(std::string_view text);

  std::string toString() const;
  const Bytes& bytes() const { return bytes_; }

  auto operator<=>(const Uuid&) const = default;

 private:
  Bytes bytes_{};
};

}  // namespace tilora

template <>
struct std::hash<tilora::Uuid> {
  std::size_t operator()(const tilora::Uuid& uuid) const noexcept;
};
