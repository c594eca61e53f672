/*
 * Reads what X shows of windows through xcb. pixelOf fetches a 1×1 image at a point, titleOf reads
 * _NET_WM_NAME and falls back to WM_NAME, and windowTitled walks the whole tree below the root
 * comparing titles. Each call that fails to get a reply yields an empty result, not an error.
 */
#include "x11/e2e/WindowPixels.h"

#include <cstdint>
#include <vector>

namespace tilora::testing {

namespace {

// The length is 256 four-byte units, so at most 1024 bytes of a property of any type are read, and
// longer titles come back cut short.
std::string textProperty(const X11Connection& x, xcb_window_t window, xcb_atom_t property) {
  auto reply =
      x.reply(xcb_get_property_reply,
              xcb_get_property(x.raw(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
              "read a window's title");
  if (!reply) return {};
  return {static_cast<const char*>(xcb_get_property_value(reply.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

std::vector<xcb_window_t> childrenOf(const X11Connection& x, xcb_window_t window) {
  auto tree = x.reply(xcb_query_tree_reply, xcb_query_tree(x.raw(), window), "list windows");
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

}  // namespace

// The 1×1 Z-pixmap image is read with every plane. Fewer than 3 bytes of data count as no pixel.
std::optional<Pixel> pixelOf(const X11Connection& x, xcb_window_t window, Point at) {
  auto image = x.reply(xcb_get_image_reply,
                       xcb_get_image(x.raw(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(at.x),
                                     std::int16_t(at.y), 1, 1, ~0u),
                       "read a pixel of a window");
  if (!image || xcb_get_image_data_length(image.get()) < 3) return std::nullopt;
  const std::uint8_t* bgr = xcb_get_image_data(image.get());
  // The bytes are taken as blue, green, red and reordered.
  return Pixel{bgr[2], bgr[1], bgr[0]};
}

std::string titleOf(const X11Connection& x, xcb_window_t window) {
  std::string title = textProperty(x, window, x.atom(Atom::_NET_WM_NAME));
  // A _NET_WM_NAME that is absent or empty both lead to WM_NAME.
  return title.empty() ? textProperty(x, window, XCB_ATOM_WM_NAME) : title;
}

// `waiting` is a stack, so the search goes depth first, each window checked before its children.
// The root itself is never compared, and the first match found wins among windows with the same
// title.
std::optional<xcb_window_t> windowTitled(const X11Connection& x, const std::string& title) {
  std::vector<xcb_window_t> waiting = childrenOf(x, x.root());
  while (!waiting.empty()) {
    const xcb_window_t window = waiting.back();
    waiting.pop_back();
    if (titleOf(x, window) == title) return window;
    for (xcb_window_t child : childrenOf(x, window)) waiting.push_back(child);
  }
  return std::nullopt;
}

}  // namespace tilora::testing
