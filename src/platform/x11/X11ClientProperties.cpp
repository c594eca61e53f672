/*
 * Reads client windows and their placement for the X11 backend. A batch read sends the requests of
 * all its windows before it waits on any reply, then fills ClientProperties from a table of
 * property fields whose order matters. A placement joins the geometry, the position translated to
 * the root, _NET_FRAME_EXTENTS and _GTK_FRAME_EXTENTS. Titles are cut to kMaxTitleBytes on a UTF-8
 * character boundary. Single reads of the title, states, WM_STATE and the root's client list are
 * here too.
 */
#include "platform/x11/X11ClientProperties.h"

#include <algorithm>

#include "platform/x11/X11Properties.h"

namespace tilora {

namespace {

// The four edge values, in the order left, right, top, bottom.
constexpr std::size_t kExtentsCount = 4;
// WM_STATE's state of a window the window manager no longer manages.
constexpr std::uint32_t kWithdrawnState = 0;
// A title is read no further than the longest one kept, in 32-bit units.
constexpr std::uint32_t kTitleLength = ClientProperties::kMaxTitleBytes / 4;

bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

struct PlacementCookies {
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t position;
  xcb_get_property_cookie_t extents;
  xcb_get_property_cookie_t shadow;
};

PlacementCookies requestPlacement(const X11Connection& x, xcb_window_t window) {
  // GetGeometry gives a position relative to the parent, which is the frame once a window manager
  // reparents it; translating (0, 0) to the root gives the client's origin on the screen.
  return {xcb_get_geometry(x.raw(), window),
          xcb_translate_coordinates(x.raw(), window, x.root(), 0, 0),
          x11props::request(x, window, Atom::_NET_FRAME_EXTENTS),
          x11props::request(x, window, Atom::_GTK_FRAME_EXTENTS)};
}

// Four edges, left, right, top, bottom; none when the property is not set.
FrameExtents extentsOf(const std::vector<std::uint32_t>& values) {
  if (values.size() < kExtentsCount) return {};
  return {double(values[0]), double(values[1]), double(values[2]), double(values[3])};
}

std::optional<ClientPlacement> waitPlacement(const X11Connection& x, PlacementCookies cookies) {
  auto geometry = x.reply(xcb_get_geometry_reply, cookies.geometry, "window geometry");
  auto position = x.reply(xcb_translate_coordinates_reply, cookies.position, "window position");
  auto extents = x11props::values(x11props::wait(x, cookies.extents).get());
  auto shadow = x11props::values(x11props::wait(x, cookies.shadow).get());
  // Geometry and position are both needed; a missing extents or shadow only gives zero edges.
  if (!geometry || !position) return std::nullopt;
  return ClientPlacement{.client = {double(position->dst_x), double(position->dst_y),
                                    double(geometry->width), double(geometry->height)},
                         .extents = extentsOf(extents),
                         .shadow = extentsOf(shadow),
                         .framed = extents.size() >= kExtentsCount};
}

using PropertyReply = const xcb_get_property_reply_t*;

bool isContinuationByte(char byte) {
  // Continuation bytes have the form 10xxxxxx.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length in bytes of the UTF-8 character that starts with this byte.
std::size_t characterLength(char first) {
  const auto byte = static_cast<unsigned char>(first);
  // The lead byte's high bits give the length; ASCII and a stray continuation byte both give 1.
  if (byte >= 0xF0) return 4;
  if (byte >= 0xE0) return 3;
  if (byte >= 0xC0) return 2;
  return 1;
}

// The text cut to the longest title kept; a character the cut (or the read)
// splits goes whole.
std::string bounded(std::string text) {
  constexpr std::size_t limit = ClientProperties::kMaxTitleBytes;
  // Anything shorter was read whole.
  if (text.size() < limit) return text;
  // A text of the limit or more may have been cut by the server's read, so its last character may
  // be partial.
  text.resize(limit);
  std::size_t last = text.size() - 1;
  while (last > 0 && isContinuationByte(text[last])) --last;
  if (last + characterLength(text[last]) > text.size()) text.resize(last);
  return text;
}

std::optional<std::string> titleText(PropertyReply reply) {
  auto text = x11props::text(reply);
  if (!text) return std::nullopt;
  return bounded(std::move(*text));
}

// One property read of a client window and the fields its reply fills, read
// up to `length` 32-bit units.
struct PropertyField {
  Atom property;
  // A plain function pointer: the captureless lambdas below convert to it, which lets the table be
  // constexpr.
  void (*fill)(ClientProperties& client, PropertyReply reply);
  std::uint32_t length = x11props::kWholeProperty;
};

void fillClass(ClientProperties& client, PropertyReply reply) {
  auto wmClass = x11props::texts(reply);
  // Pad to two parts so that a missing or one-part WM_CLASS gives empty names rather than an
  // out-of-range index.
  wmClass.resize(std::max<std::size_t>(wmClass.size(), 2));
  client.instanceName = wmClass[0];
  client.className = wmClass[1];
}

// Every property read of a client window. The title is _NET_WM_NAME, else
// WM_NAME: WM_NAME fills it first and _NET_WM_NAME, when set, replaces it.
constexpr PropertyField kPropertyFields[] = {
    {Atom::WM_NAME,
     [](ClientProperties& c, PropertyReply r) { c.title = titleText(r).value_or(""); },
     kTitleLength},
    {Atom::_NET_WM_NAME,
     [](ClientProperties& c, PropertyReply r) {
       if (auto title = titleText(r)) c.title = *title;
     },
     kTitleLength},
    {Atom::WM_CLASS, fillClass},
    {Atom::_NET_WM_PID,
     [](ClientProperties& c, PropertyReply r) { c.pid = x11props::firstValue(r); }},
    {Atom::WM_CLIENT_MACHINE,
     [](ClientProperties& c, PropertyReply r) { c.machine = x11props::text(r).value_or(""); }},
    {Atom::_GTK_APPLICATION_ID,
     [](ClientProperties& c, PropertyReply r) { c.gtkApplicationId = x11props::text(r); }},
    {Atom::_KDE_NET_WM_DESKTOP_FILE,
     [](ClientProperties& c, PropertyReply r) { c.kdeDesktopFile = x11props::text(r); }},
    {Atom::_NET_WM_WINDOW_TYPE,
     [](ClientProperties& c, PropertyReply r) { c.types = x11props::values(r); }},
    {Atom::_NET_WM_STATE,
     [](ClientProperties& c, PropertyReply r) { c.states = x11props::values(r); }},
    {Atom::WM_TRANSIENT_FOR,
     [](ClientProperties& c, PropertyReply r) {
       // The first value is the window; an absent or empty property leaves XCB_WINDOW_NONE.
       c.transientFor = x11props::firstValue(r).value_or(XCB_WINDOW_NONE);
     }},
    {Atom::WM_CLIENT_LEADER,
     [](ClientProperties& c, PropertyReply r) {
       c.clientLeader = x11props::firstValue(r).value_or(XCB_WINDOW_NONE);
     }},
};
// Sizes the cookie array, so the table and the requests stay in step.
constexpr std::size_t kPropertyCount = std::size(kPropertyFields);

struct ClientCookies {
  std::array<xcb_get_property_cookie_t, kPropertyCount> properties;
  xcb_get_window_attributes_cookie_t attributes;
  PlacementCookies placement;
};

ClientCookies requestClient(const X11Connection& x, xcb_window_t window) {
  ClientCookies cookies{};
  for (std::size_t i = 0; i < kPropertyCount; ++i) {
    const auto& field = kPropertyFields[i];
    cookies.properties[i] = x11props::request(x, window, x.atom(field.property), field.length);
  }
  cookies.attributes = xcb_get_window_attributes(x.raw(), window);
  // The placement requests are queued too, before any reply is waited on.
  cookies.placement = requestPlacement(x, window);
  return cookies;
}

std::optional<std::string> titleOf(const xcb_get_property_reply_t* netName,
                                   const xcb_get_property_reply_t* name) {
  if (auto title = titleText(netName)) return title;
  return titleText(name);
}

std::optional<ClientProperties> waitClient(const X11Connection& x, xcb_window_t window,
                                           const ClientCookies& cookies) {
  ClientProperties client{.window = window};
  for (std::size_t i = 0; i < kPropertyCount; ++i) {
    // Replies are taken in request order: cookie i belongs to kPropertyFields[i].
    kPropertyFields[i].fill(client, x11props::wait(x, cookies.properties[i]).get());
  }
  auto attributes =
      x.reply(xcb_get_window_attributes_reply, cookies.attributes, "window attributes");
  auto placement = waitPlacement(x, cookies.placement);
  // A window gone between request and reply fails its attributes or geometry, and the whole window
  // reads as absent.
  if (!attributes || !placement) return std::nullopt;
  // Viewable and unviewable both count as mapped, so a window mapped inside an unmapped frame
  // counts.
  client.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
  client.placement = *placement;
  return client;
}

}  // namespace

Rect FrameExtents::outer(Rect client) const {
  // Each edge grows the rectangle. Example: client (10, 20, 100, 50) with left 2, right 2, top 30,
  // bottom 2 gives (8, -10, 104, 82).
  return {client.x - left, client.y - top, client.width + left + right,
          client.height + top + bottom};
}

Size FrameExtents::clientSize(Size outer) const {
  // The inverse of outer, kept at least 1 on each axis when the outer size is smaller than the
  // edges.
  return {std::max(1.0, outer.width - left - right), std::max(1.0, outer.height - top - bottom)};
}

FrameExtents ClientPlacement::margins() const {
  // Example: no window manager border and a client shadow of 20 on each edge gives -20, a frame 20
  // inside the client window.
  return {extents.left - shadow.left, extents.right - shadow.right, extents.top - shadow.top,
          extents.bottom - shadow.bottom};
}

bool ClientProperties::isManageable(const X11Connection& x) const {
  return types.empty() || contains(types, x.atom(Atom::_NET_WM_WINDOW_TYPE_NORMAL)) ||
         contains(types, x.atom(Atom::_NET_WM_WINDOW_TYPE_DIALOG));
}

bool ClientProperties::isNormal(const X11Connection& x) const {
  return types.empty() || contains(types, x.atom(Atom::_NET_WM_WINDOW_TYPE_NORMAL));
}

bool ClientProperties::isMainCandidate(const X11Connection& x) const {
  return isNormal(x) && transientFor == XCB_WINDOW_NONE;
}

bool ClientProperties::hasState(const X11Connection& x, Atom state) const {
  return contains(states, x.atom(state));
}

std::string ClientProperties::applicationKey() const {
  // Process ids are only unique on one host, so the machine is part of the key: pid 1234 on
  // machine box gives "pid:1234@box".
  if (pid) return "pid:" + std::to_string(*pid) + "@" + machine;
  return classKey();
}

std::string ClientProperties::classKey() const {
  return "class:" + instanceName + "/" + className;
}

bool ClientProperties::agreesWith(std::string_view otherClass, xcb_window_t leader) const {
  // A NONE leader never matches, so windows without a leader agree only by class.
  return className == otherClass || (clientLeader != XCB_WINDOW_NONE && clientLeader == leader);
}

namespace x11clients {

std::vector<std::optional<ClientProperties>> read(const X11Connection& x,
                                                  std::span<const xcb_window_t> windows) {
  std::vector<ClientCookies> cookies;
  cookies.reserve(windows.size());
  // All windows' requests go out before the first wait: one round trip for the whole batch.
  for (auto window : windows) cookies.push_back(requestClient(x, window));
  std::vector<std::optional<ClientProperties>> clients;
  clients.reserve(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    clients.push_back(waitClient(x, windows[i], cookies[i]));
  }
  return clients;
}

std::optional<ClientPlacement> readPlacement(const X11Connection& x, xcb_window_t window) {
  return waitPlacement(x, requestPlacement(x, window));
}

std::optional<std::string> readTitle(const X11Connection& x, xcb_window_t window) {
  auto netNameCookie = x11props::request(x, window, x.atom(Atom::_NET_WM_NAME), kTitleLength);
  auto nameCookie = x11props::request(x, window, x.atom(Atom::WM_NAME), kTitleLength);
  auto netName = x11props::wait(x, netNameCookie);
  auto name = x11props::wait(x, nameCookie);
  // Absent only when neither reply came back; a window that answers without a title text reads as
  // an empty title.
  if (!netName && !name) return std::nullopt;
  return titleOf(netName.get(), name.get()).value_or("");
}

std::vector<xcb_atom_t> readStates(const X11Connection& x, xcb_window_t window) {
  return x11props::values(
      x11props::wait(x, x11props::request(x, window, Atom::_NET_WM_STATE)).get());
}

std::optional<bool> withdrawn(const X11Connection& x, xcb_window_t window) {
  auto reply = x11props::wait(x, x11props::request(x, window, Atom::WM_STATE));
  if (!reply) return std::nullopt;
  // A WM_STATE without a value counts as the withdrawn state.
  return x11props::firstValue(reply.get()).value_or(kWithdrawnState) == kWithdrawnState;
}

std::vector<xcb_window_t> clientList(const X11Connection& x) {
  return x11props::values(
      x11props::wait(x, x11props::request(x, x.root(), Atom::_NET_CLIENT_LIST)).get());
}

}  // namespace x11clients

}  // namespace tilora
