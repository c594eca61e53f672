#include "platform/x11/X11KeyboardEvents.h"

#include <xcb/xinput.h>
// xkb.h names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

#include "arch/DebugLog.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

namespace {

constexpr std::uint8_t kResponseTypeMask = 0x7f;
// Raw events come whoever holds a grab from XInput 2.1 on; 2.0 is enough otherwise.
constexpr std::uint16_t kXinputMajor = 2;
constexpr std::uint16_t kXinputMinor = 2;

bool succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie, const char* what) {
  XcbPtr<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
  if (!error) return true;
  debugLog("x11: error ", static_cast<int>(error->error_code), " selecting ", what);
  return false;
}

}  // namespace

std::optional<std::uint8_t> xinputOpcode(xcb_connection_t* connection) {
  const auto* data = xcb_get_extension_data(connection, &xcb_input_id);
  if (!data || !data->present) return std::nullopt;
  return data->major_opcode;
}

bool selectRawKeyEvents(xcb_connection_t* connection, xcb_window_t root) {
  if (!xinputOpcode(connection)) return false;
  xcb_generic_error_t* error = nullptr;
  XcbPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
      connection, xcb_input_xi_query_version(connection, kXinputMajor, kXinputMinor), &error));
  std::free(error);
  if (!version || version->major_version < kXinputMajor) {
    debugLog("x11: the X server has no XInput 2; key events cannot be watched");
    return false;
  }
  struct {
    xcb_input_event_mask_t head;
    std::uint32_t mask;
  } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
  return succeeded(connection,
                   xcb_input_xi_select_events_checked(connection, root, 1, &selection.head),
                   "raw key events");
}

std::optional<RawKey> rawKeyOf(const xcb_generic_event_t& event, std::uint8_t xinputOpcode) {
  if ((event.response_type & kResponseTypeMask) != XCB_GE_GENERIC) return std::nullopt;
  const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (generic.extension != xinputOpcode) return std::nullopt;
  const bool pressed = generic.event_type == XCB_INPUT_RAW_KEY_PRESS;
  if (!pressed && generic.event_type != XCB_INPUT_RAW_KEY_RELEASE) return std::nullopt;
  const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
  return RawKey{static_cast<xcb_keycode_t>(raw.detail), pressed, raw.time};
}

std::optional<std::uint8_t> xkbFirstEvent(xcb_connection_t* connection) {
  const auto* data = xcb_get_extension_data(connection, &xcb_xkb_id);
  if (!data || !data->present) return std::nullopt;
  return data->first_event;
}

bool selectKeymapEvents(xcb_connection_t* connection) {
  constexpr std::uint16_t kEvents =
      XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
  constexpr std::uint16_t kMapParts = 0xff;
  const xcb_xkb_select_events_details_t details{};
  return succeeded(connection,
                   xcb_xkb_select_events_aux_checked(connection, XCB_XKB_ID_USE_CORE_KBD, kEvents,
                                                     0, kEvents, kMapParts, kMapParts, &details),
                   "keyboard map notices");
}

bool isKeymapChange(const xcb_generic_event_t& event, std::optional<std::uint8_t> xkbFirstEvent) {
  const std::uint8_t type = event.response_type & kResponseTypeMask;
  if (type == XCB_MAPPING_NOTIFY) {
    const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
    return mapping.request == XCB_MAPPING_KEYBOARD || mapping.request == XCB_MAPPING_MODIFIER;
  }
  if (!xkbFirstEvent || type != *xkbFirstEvent) return false;
  const auto& xkb = reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event);
  return xkb.xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb.xkbType == XCB_XKB_MAP_NOTIFY;
}

}  // namespace tilora
