/*
 * Reads a window's WM_NORMAL_HINTS into optional minimum, maximum, base and increment sizes plus
 * position and static-gravity marks, and fits a requested size to them. request() and wait() split
 * the property read so callers can send several requests before waiting on any. claimPosition()
 * rewrites the property under a server grab so the hints mark the position as set by the program.
 */
#include "platform/x11/X11SizeHints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/x11/X11Properties.h"

namespace tilora {

namespace {

// WM_SIZE_HINTS: which fields are set, and where each pair is.
constexpr std::uint32_t kUserPositionSet = 1 << 0;
// Flag bits of the first word as ICCCM numbers them.
constexpr std::uint32_t kProgramPositionSet = 1 << 2;
constexpr std::uint32_t kMinimumSet = 1 << 4;
constexpr std::uint32_t kMaximumSet = 1 << 5;
constexpr std::uint32_t kIncrementSet = 1 << 6;
constexpr std::uint32_t kBaseSet = 1 << 8;
// Word indices of each width-height pair; words 1 to 4 hold position and size and 11 to 14 the
// aspect ratios, neither read here.
constexpr std::size_t kMinimumAt = 5;
constexpr std::size_t kMaximumAt = 7;
constexpr std::size_t kIncrementAt = 9;
constexpr std::size_t kBaseAt = 15;
constexpr std::uint32_t kGravitySet = 1 << 9;
constexpr std::size_t kGravityAt = 17;
// 17 words reach the base pair; the gravity word makes 18, the full ICCCM length.
constexpr std::size_t kHintsLength = 17;
constexpr std::size_t kFullLength = 18;
// StaticGravity in the X protocol's numbering.
constexpr std::uint32_t kStaticGravity = 10;
// No window is wider or taller than the X protocol's coordinates reach.
constexpr double kLargestSide = 32767;

// A side no window can have: `least` is the smallest one that can be.
bool impossible(Size size, double least) {
  return size.width < least || size.height < least || size.width > kLargestSide ||
         size.height > kLargestSide;
}

// The pair, when it is set and each side at least `least` and within reach.
std::optional<Size> pairAt(const std::vector<std::uint32_t>& values, std::uint32_t flag,
                           std::size_t index, double least) {
  // Callers check for at least kHintsLength words first, so index + 1 is in range.
  if (!(values[0] & flag)) return std::nullopt;
  // Read as signed so a negative value fails the `least` check rather than becoming a huge side.
  const Size pair{static_cast<double>(static_cast<std::int32_t>(values[index])),
                  static_cast<double>(static_cast<std::int32_t>(values[index + 1]))};
  if (impossible(pair, least)) return std::nullopt;
  return pair;
}

double stepped(double value, double base, double increment) {
  // Base 5, increment 10 and value 812 give 5 + floor(807 / 10) × 10 = 805; increments of 0 or 1
  // and values at or under base pass unchanged.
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
  // A missing or short property gives default hints, without `present` set.
  if (values.size() < kHintsLength) return {};
  const std::uint32_t flags = values[0];
  return {.minimum = pairAt(values, kMinimumSet, kMinimumAt, 0),
          .maximum = pairAt(values, kMaximumSet, kMaximumAt, 0),
          .base = pairAt(values, kBaseSet, kBaseAt, 0),
          .increment = pairAt(values, kIncrementSet, kIncrementAt, 1),
          .present = true,
          .positioned = (flags & (kUserPositionSet | kProgramPositionSet)) != 0,
          .staticGravity = (flags & kGravitySet) && values.size() >= kFullLength &&
                           values[kGravityAt] == kStaticGravity};
}

void X11SizeHints::claimPosition(X11Connection& x, xcb_window_t window) {
  // The grab keeps other clients from changing the hints between this read and the write.
  xcb_grab_server(x.raw());
  auto values = x11props::values(x11props::wait(x, request(x, window)).get());
  // Padded with zeros to 18 words so the rewritten property is complete, gravity word included.
  values.resize(std::max(values.size(), kFullLength), 0);
  // Hints that already carry a user or program position are left untouched.
  if (!(values[0] & (kUserPositionSet | kProgramPositionSet))) {
    values[0] |= kProgramPositionSet;
    xcb_change_property(x.raw(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<std::uint32_t>(values.size()),
                        values.data());
  }
  xcb_ungrab_server(x.raw());
  // Sends the change and the ungrab now rather than with the next request.
  xcb_flush(x.raw());
}

Size X11SizeHints::constrain(Size size, Size screen) const {
  // The floor is the minimum, else the base, else zero.
  const Size least = minimum.value_or(base.value_or(Size{}));
  // Clamped to the screen, so a minimum larger than the screen gives way to it.
  const Size low{std::min(least.width, screen.width), std::min(least.height, screen.height)};
  Size result = size;
  if (maximum) {
    // A maximum side of zero or less sets no limit on that side.
    if (maximum->width > 0) result.width = std::min(result.width, maximum->width);
    if (maximum->height > 0) result.height = std::min(result.height, maximum->height);
  }
  // Applied after the maximum, so the floor wins where the two disagree.
  result = {std::max(result.width, low.width), std::max(result.height, low.height)};
  if (!increment) return result;
  // Steps count from the base, else from the floor.
  const Size from = base.value_or(low);
  return {stepped(result.width, from.width, increment->width),
          stepped(result.height, from.height, increment->height)};
}

}  // namespace tilora
