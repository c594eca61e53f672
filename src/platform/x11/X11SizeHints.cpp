#include "platform/x11/X11SizeHints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/x11/X11Properties.h"

namespace tilora {

namespace {

// WM_SIZE_HINTS: which fields are set, and where each pair is.
constexpr std::uint32_t kMinimumSet = 1 << 4;
constexpr std::uint32_t kMaximumSet = 1 << 5;
constexpr std::uint32_t kIncrementSet = 1 << 6;
constexpr std::uint32_t kBaseSet = 1 << 8;
constexpr std::size_t kMinimumAt = 5;
constexpr std::size_t kMaximumAt = 7;
constexpr std::size_t kIncrementAt = 9;
constexpr std::size_t kBaseAt = 15;
constexpr std::size_t kHintsLength = 17;

std::optional<Size> pairAt(const std::vector<std::uint32_t>& values, std::uint32_t flag,
                           std::size_t index) {
  if (!(values[0] & flag)) return std::nullopt;
  return Size{static_cast<double>(static_cast<std::int32_t>(values[index])),
              static_cast<double>(static_cast<std::int32_t>(values[index + 1]))};
}

double stepped(double value, double base, double increment) {
  if (increment <= 1 || value <= base) return value;
  return base + std::floor((value - base) / increment) * increment;
}

}  // namespace

xcb_get_property_cookie_t X11SizeHints::request(const X11Connection& x, xcb_window_t window) {
  return x11props::request(x, window, XCB_ATOM_WM_NORMAL_HINTS);
}

X11SizeHints X11SizeHints::wait(const X11Connection& x, xcb_get_property_cookie_t cookie) {
  auto reply = x11props::wait(x, cookie);
  const auto values = x11props::values(reply.get());
  if (values.size() < kHintsLength) return {};
  return {.minimum = pairAt(values, kMinimumSet, kMinimumAt),
          .maximum = pairAt(values, kMaximumSet, kMaximumAt),
          .base = pairAt(values, kBaseSet, kBaseAt),
          .increment = pairAt(values, kIncrementSet, kIncrementAt)};
}

Size X11SizeHints::constrain(Size size) const {
  const Size low = minimum.value_or(base.value_or(Size{}));
  Size result = size;
  if (maximum) {
    if (maximum->width > 0) result.width = std::min(result.width, maximum->width);
    if (maximum->height > 0) result.height = std::min(result.height, maximum->height);
  }
  result = {std::max(result.width, low.width), std::max(result.height, low.height)};
  if (!increment) return result;
  const Size from = base.value_or(low);
  return {stepped(result.width, from.width, increment->width),
          stepped(result.height, from.height, increment->height)};
}

}  // namespace tilora
