#include "platform/x11/X11Properties.h"

#include <cstring>

namespace tilora::x11props {

xcb_get_property_cookie_t request(const X11Connection& x, xcb_window_t window, xcb_atom_t property,
                                  std::uint32_t length) {
  return xcb_get_property(x.raw(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, length);
}

XcbPtr<xcb_get_property_reply_t> wait(const X11Connection& x, xcb_get_property_cookie_t cookie) {
  return x.reply(xcb_get_property_reply, cookie, "property");
}

std::vector<std::uint32_t> values(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 32) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  const int length = xcb_get_property_value_length(reply) / 4;
  return std::vector<std::uint32_t>(data, data + length);
}

std::optional<std::uint32_t> firstValue(const xcb_get_property_reply_t* reply) {
  auto all = values(reply);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::optional<std::string> text(const xcb_get_property_reply_t* reply) {
  if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE) return std::nullopt;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
  std::string value(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

std::vector<std::string> texts(const xcb_get_property_reply_t* reply) {
  std::vector<std::string> parts;
  auto all = text(reply);
  if (!all) return parts;
  std::size_t start = 0;
  while (start <= all->size()) {
    std::size_t end = all->find('\0', start);
    if (end == std::string::npos) end = all->size();
    parts.push_back(all->substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace tilora::x11props
