#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/x11/X11Connection.h"

namespace tilora {

// Reading window properties: the request goes out first (so that many can be
// in flight), the value is read from its reply.
namespace x11props {

// Enough for any property we read (EDID blocks included), in 32-bit units.
inline constexpr std::uint32_t kWholeProperty = 1 << 16;

// Asks for at most `length` 32-bit units of the property.
xcb_get_property_cookie_t request(const X11Connection& x, xcb_window_t window, xcb_atom_t property,
                                  std::uint32_t length = kWholeProperty);
inline xcb_get_property_cookie_t request(const X11Connection& x, xcb_window_t window,
                                         Atom property) {
  return request(x, window, x.atom(property));
}

// The reply; null when the window is gone.
XcbPtr<xcb_get_property_reply_t> wait(const X11Connection& x, xcb_get_property_cookie_t cookie);

// 32-bit values (CARDINAL, WINDOW, ATOM); empty when the property is absent or
// of another format.
std::vector<std::uint32_t> values(const xcb_get_property_reply_t* reply);
std::optional<std::uint32_t> firstValue(const xcb_get_property_reply_t* reply);
// The bytes of an 8-bit property (STRING, UTF8_STRING); absent when it is not set.
std::optional<std::string> text(const xcb_get_property_reply_t* reply);
// The NUL-separated parts of an 8-bit property (WM_CLASS).
std::vector<std::string> texts(const xcb_get_property_reply_t* reply);

}  // namespace x11props

}  // namespace tilora
