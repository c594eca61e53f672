/*
 * Builds the screens from RandR monitors, from active outputs and their CRTCs, or from the root
 * window, and shrinks each visible frame by the struts of docks and panels and by the work area.
 * Monitor screens and reserved space sit in two mutable caches that monitorScreens() and
 * reserved() fill on first use. The event handlers registered by the constructor drop them:
 * monitorsChanged() drops both, reservedChanged() only the reserved space, and each then calls
 * every subscribed listener. A client-list change reads only the struts of windows new on it. The
 * destructor removes every handler.
 */
#include "platform/x11/X11Screens.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <map>
#include <span>

#include "arch/DebugLog.h"
#include "platform/x11/Edid.h"
#include "platform/x11/NameUuid.h"
#include "platform/x11/X11Properties.h"

namespace tilora {

namespace {

// RandR 1.5 in randrVersion_'s major × 100 + minor form; RandR monitors are asked for only from
// this version on.
constexpr int kMonitorsVersion = 105;
// 256 units are 1024 bytes, room for the 128-byte base block and several extension blocks.
constexpr std::uint32_t kEdidLength = 256;  // in 32-bit units: two blocks and more
// The output property notification also reports a changed EDID, which is cached with the monitors.
constexpr std::uint16_t kChangeMask =
    XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
    XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY;

// Area of the intersection, 0 when the rectangles only touch or do not meet; {0,0,100,100} and
// {50,50,100,100} give 50 × 50 = 2500.
double overlap(Rect a, Rect b) {
  const double width = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
  const double height = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

// The visible frame within the work area; unchanged when the two do not meet,
// as with a work area left from before the monitors changed.
Rect within(Rect visible, Rect bounds) {
  const double minX = std::max(visible.x, bounds.x);
  const double minY = std::max(visible.y, bounds.y);
  const double maxX = std::min(visible.maxX(), bounds.maxX());
  const double maxY = std::min(visible.maxY(), bounds.maxY());
  // Visible {0,0,1920,1080} within bounds {0,30,1920,1050} gives {0,30,1920,1050}; edges that only
  // touch count as not meeting.
  if (maxX <= minX || maxY <= minY) return visible;
  return {minX, minY, maxX - minX, maxY - minY};
}

// Copies exactly `length` bytes, since RandR names in replies are counted and not NUL-terminated.
std::string textOf(const std::uint8_t* data, int length) {
  return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
}

}  // namespace

X11Screens::X11Screens(X11Connection& connection) : x_(connection) {
  // The server answers with the version it supports up to the 1.5 asked for; a failed reply leaves
  // randrVersion_ at 0, which later steps take as no RandR.
  auto version = x_.reply(xcb_randr_query_version_reply, xcb_randr_query_version(x_.raw(), 1, 5),
                          "RandR version");
  // Version 1.5 gives 105 and 1.4 gives 104. It must be set before selectChangeEvents, which skips
  // RandR events at 0.
  if (version) randrVersion_ = int(version->major_version) * 100 + int(version->minor_version);
  selectChangeEvents();
  listenForStrutChanges();
}

X11Screens::~X11Screens() {
  // Each handler's lambda captures `this`, so every one is removed before the object goes away.
  for (auto id : handlers_) x_.removeEventHandler(id);
}

// Monitors set by hand (xrandr --setmonitor) come with no RandR notification,
// only with a ConfigureNotify of the root window, as a new screen size does.
void X11Screens::selectChangeEvents() {
  // Registered with or without RandR, so a resized root is noticed either way.
  x_.selectRootEvents(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  handlers_.push_back(
      x_.addEventHandler(XCB_CONFIGURE_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        // With SUBSTRUCTURE_NOTIFY also selected, children of the root report their
        // ConfigureNotify here too; only the root's own counts.
        if (configure.window == x_.root()) monitorsChanged();
      }));
  // The base code of RandR's events; its notifications are numbered from it.
  auto first = x_.firstEvent(xcb_randr_id);
  if (!first || randrVersion_ == 0) return;
  x_.check(xcb_randr_select_input_checked(x_.raw(), x_.root(), kChangeMask), "RandR events");
  auto notify = [this](const xcb_generic_event_t&) { monitorsChanged(); };
  // Screen change and the generic RandR notify (output, CRTC and output property subevents) both
  // drop every cache without looking at the subevent.
  handlers_.push_back(x_.addEventHandler(*first + XCB_RANDR_SCREEN_CHANGE_NOTIFY, notify));
  handlers_.push_back(x_.addEventHandler(*first + XCB_RANDR_NOTIFY, notify));
}

void X11Screens::monitorsChanged() {
  // Caches are dropped before listeners run, so a listener that calls screens() reads the server
  // afresh.
  monitors_.reset();
  reserved_.reset();
  for (const auto& listener : listeners_) listener();
}

// Struts belong to docks and panels: managed ones are on the client list and
// change _NET_WORKAREA, unmanaged ones are mapped on the root window itself.
void X11Screens::listenForStrutChanges() {
  // Root property changes cover _NET_WORKAREA, _NET_CURRENT_DESKTOP and _NET_CLIENT_LIST;
  // substructure events report maps, unmaps and destroys of the root's children.
  x_.selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  // The atoms are looked up once here and copied into the handler.
  const std::array<xcb_atom_t, 4> watched{
      x_.atom(Atom::_NET_WM_STRUT), x_.atom(Atom::_NET_WM_STRUT_PARTIAL),
      x_.atom(Atom::_NET_WORKAREA), x_.atom(Atom::_NET_CURRENT_DESKTOP)};
  handlers_.push_back(
      x_.addEventHandler(XCB_PROPERTY_NOTIFY, [this, watched](const xcb_generic_event_t& event) {
        const auto atom = reinterpret_cast<const xcb_property_notify_event_t&>(event).atom;
        if (std::find(watched.begin(), watched.end(), atom) != watched.end()) reservedChanged();
        // A client-list change does not drop the cache outright; takeInClientList reads only the
        // windows it adds.
        if (atom == x_.atom(Atom::_NET_CLIENT_LIST)) takeInClientList();
      }));
  // Windows the window manager manages are on the client list; others, mapped
  // straight on the root window, hold their strip while they are mapped.
  handlers_.push_back(x_.addEventHandler(XCB_MAP_NOTIFY, [this](const xcb_generic_event_t& event) {
    const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
    // Managed windows are caught by the client-list path, so only override-redirect ones matter
    // here; no listener is told, the next read simply starts afresh.
    if (map.event == x_.root() && map.override_redirect) reserved_.reset();
  }));
  handlers_.push_back(
      x_.addEventHandler(XCB_UNMAP_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        // For a child of the root reported through SUBSTRUCTURE_NOTIFY, `event` is the root and
        // `window` the child.
        if (unmap.event == x_.root()) strutHolderGone(unmap.window);
      }));
  handlers_.push_back(
      x_.addEventHandler(XCB_DESTROY_NOTIFY, [this](const xcb_generic_event_t& event) {
        const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (destroy.event == x_.root()) strutHolderGone(destroy.window);
      }));
}

void X11Screens::strutHolderGone(xcb_window_t window) {
  // With nothing cached there is nothing to drop, and no listener is told.
  if (reserved_ && reserved_->struts.contains(window)) reservedChanged();
}

void X11Screens::reservedChanged() {
  reserved_.reset();
  for (const auto& listener : listeners_) listener();
}

std::vector<NativeScreen> X11Screens::screens() const {
  const Size root{double(x_.screen().width_in_pixels), double(x_.screen().height_in_pixels)};
  // Both caches are refilled here when dropped; the reserved space is read before the monitors.
  const Reserved& kept = reserved();
  auto result = monitorScreens();
  // One rectangle for all monitors cannot tell which monitor a strut reaches
  // (Openbox takes a strut along one monitor's edge off the others too): with
  // several monitors the struts we know of say it better.
  const bool workAreaHolds = kept.workArea && (result.size() == 1 || kept.struts.empty());
  for (auto& screen : result) {
    for (const auto& [window, strut] : kept.struts) {
      // Every strut is tried against every screen; the root size goes along because EWMH struts
      // are measured from the root window's edges.
      screen.visibleFrame = strut.cut(screen.visibleFrame, root);
    }
    // Applied after the struts, so it can only narrow the frame further, and it is ignored where
    // it does not meet it.
    if (workAreaHolds) screen.visibleFrame = within(screen.visibleFrame, *kept.workArea);
  }
  return result;
}

const std::vector<NativeScreen>& X11Screens::monitorScreens() const {
  // The returned reference stays valid only until monitorsChanged drops the cache.
  if (!monitors_) monitors_ = readMonitorScreens();
  return *monitors_;
}

const X11Screens::Reserved& X11Screens::reserved() const {
  if (!reserved_) reserved_ = readReserved();
  return *reserved_;
}

// One round trip for the list, one for the struts of the windows new on it.
// Window managers list a dock before or after they change _NET_WORKAREA for
// it (Openbox does both), so its strut is known only once it is listed.
void X11Screens::takeInClientList() {
  // Without a cache the next reserved() reads the whole list anyway, so nothing is asked for.
  if (!reserved_) return;
  auto listed = x11props::values(
      x11props::wait(x_, x11props::request(x_, x_.root(), Atom::_NET_CLIENT_LIST)).get());
  // Sorted so the set differences against the kept, sorted list are valid.
  std::sort(listed.begin(), listed.end());
  const auto& before = reserved_->listed;
  std::vector<xcb_window_t> gone;
  std::set_difference(before.begin(), before.end(), listed.begin(), listed.end(),
                      std::back_inserter(gone));
  std::vector<xcb_window_t> fresh;
  std::set_difference(listed.begin(), listed.end(), before.begin(), before.end(),
                      std::back_inserter(fresh));
  const bool holderGone = std::any_of(gone.begin(), gone.end(), [&](xcb_window_t window) {
    return reserved_->struts.contains(window);
  });
  // readStrutsOf only tells whether a new window holds a strut; instead of merging it, the whole
  // reserved space is dropped and read again.
  if (holderGone || !readStrutsOf(fresh).empty()) {
    reservedChanged();
    return;
  }
  // Otherwise only the kept list is replaced, so the next change is compared against it.
  reserved_->listed = std::move(listed);
}

std::vector<NativeScreen> X11Screens::readMonitorScreens() const {
  auto found = monitors();
  // stable_partition keeps the server's order among primary and among other monitors; origin()
  // relies on the primary coming first.
  std::stable_partition(found.begin(), found.end(), [](const Monitor& m) { return m.primary; });
  // Read once and shared, so each display number is an index into the same list.
  const auto outputs = allOutputs();
  std::vector<NativeScreen> result;
  result.reserve(found.size());
  for (const auto& monitor : found) result.push_back(describe(monitor, outputs));
  debugLog("x11: read ", result.size(), " monitors");
  return result;
}

std::optional<NativeScreen> X11Screens::mainScreen() const {
  auto all = screens();
  if (all.empty()) return std::nullopt;
  const auto active = activeWindowFrame();
  // With no active window, the first screen, which is the primary when one is marked.
  if (!active) return all.front();
  std::size_t best = 0;
  double bestArea = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double area = overlap(all[i].frame, *active);
    // Strictly greater keeps the earlier screen on a tie and leaves best at 0 when the window
    // overlaps no screen.
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  return all[best];
}

Point X11Screens::origin(const std::vector<NativeScreen>& screens) {
  // An empty list gives a zero point.
  if (screens.empty()) return {};
  return screens.front().frame.origin();
}

Point X11Screens::origin() const {
  // Uses monitor frames only; struts and the work area change no frame, so the reserved space is
  // not read.
  return origin(monitorScreens());
}

std::vector<X11Screens::Monitor> X11Screens::monitors() const {
  std::vector<Monitor> found;
  // Each source is asked only when the one before gave nothing, and the root monitor ends the
  // chain, so at least one monitor is always returned.
  if (randrVersion_ >= kMonitorsVersion) found = randrMonitors();
  if (found.empty() && randrVersion_ > 0) found = outputMonitors();
  if (found.empty()) found.push_back(rootMonitor());
  return found;
}

std::vector<X11Screens::Monitor> X11Screens::randrMonitors() const {
  auto reply = x_.reply(xcb_randr_get_monitors_reply,
                        xcb_randr_get_monitors(x_.raw(), x_.root(), 1), "RandR monitors");
  std::vector<Monitor> found;
  if (!reply) return found;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const auto& info = *it.data;
    const auto* outputs = xcb_randr_monitor_info_outputs(it.data);
    found.push_back(
        {.id = info.name,
         .frame = {double(info.x), double(info.y), double(info.width), double(info.height)},
         .name = x_.atomName(info.name),
         .primary = info.primary != 0,
         .outputs = {outputs, outputs + xcb_randr_monitor_info_outputs_length(it.data)}});
  }
  return found;
}

std::vector<X11Screens::Monitor> X11Screens::outputMonitors() const {
  auto resources =
      x_.reply(xcb_randr_get_screen_resources_current_reply,
               xcb_randr_get_screen_resources_current(x_.raw(), x_.root()), "RandR outputs");
  // A failed primary reply leaves every monitor non-primary.
  auto primary = x_.reply(xcb_randr_get_output_primary_reply,
                          xcb_randr_get_output_primary(x_.raw(), x_.root()), "RandR primary");
  std::vector<Monitor> found;
  if (!resources) return found;
  const auto* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
  for (int i = 0; i < count; ++i) {
    auto output =
        x_.reply(xcb_randr_get_output_info_reply,
                 xcb_randr_get_output_info(x_.raw(), outputs[i], resources->config_timestamp),
                 "RandR output");
    // An output driving no CRTC has no place on the screen and is skipped.
    if (!output || output->crtc == XCB_NONE) continue;
    auto crtc = x_.reply(
        xcb_randr_get_crtc_info_reply,
        xcb_randr_get_crtc_info(x_.raw(), output->crtc, resources->config_timestamp), "RandR CRTC");
    // A CRTC of zero width shows nothing and makes no monitor.
    if (!crtc || crtc->width == 0) continue;
    found.push_back(
        {.id = outputs[i],
         .frame = {double(crtc->x), double(crtc->y), double(crtc->width), double(crtc->height)},
         .name = textOf(xcb_randr_get_output_info_name(output.get()),
                        xcb_randr_get_output_info_name_length(output.get())),
         .primary = primary && primary->output == outputs[i],
         .outputs = {outputs[i]}});
  }
  return found;
}

X11Screens::Monitor X11Screens::rootMonitor() const {
  const auto& screen = x_.screen();
  // No outputs, so describe gives this monitor no display number and names it Screen.
  return {.id = screen.root,
          .frame = {0, 0, double(screen.width_in_pixels), double(screen.height_in_pixels)},
          .name = "Screen",
          .primary = true};
}

std::vector<xcb_randr_output_t> X11Screens::allOutputs() const {
  // An empty list leaves every outputFacts index unset.
  if (randrVersion_ == 0) return {};
  auto resources =
      x_.reply(xcb_randr_get_screen_resources_current_reply,
               xcb_randr_get_screen_resources_current(x_.raw(), x_.root()), "RandR outputs");
  if (!resources) return {};
  const auto* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
  return {outputs,
          outputs + xcb_randr_get_screen_resources_current_outputs_length(resources.get())};
}

X11Screens::OutputFacts X11Screens::outputFacts(
    xcb_randr_output_t output, const std::vector<xcb_randr_output_t>& allOutputs) const {
  OutputFacts facts;
  auto position = std::find(allOutputs.begin(), allOutputs.end(), output);
  if (position != allOutputs.end()) facts.index = std::uint32_t(position - allOutputs.begin());
  // Both requests go out before either reply is awaited, costing one round trip.
  auto infoCookie = xcb_randr_get_output_info(x_.raw(), output, XCB_CURRENT_TIME);
  auto edidCookie = xcb_randr_get_output_property(x_.raw(), output, x_.atom(Atom::EDID),
                                                  XCB_GET_PROPERTY_TYPE_ANY, 0, kEdidLength, 0, 0);
  auto info = x_.reply(xcb_randr_get_output_info_reply, infoCookie, "RandR output");
  auto edid = x_.reply(xcb_randr_get_output_property_reply, edidCookie, "EDID");
  if (info) {
    facts.name = textOf(xcb_randr_get_output_info_name(info.get()),
                        xcb_randr_get_output_info_name_length(info.get()));
  }
  // Only 8-bit data is taken as EDID bytes; any other format leaves both EDID facts unset.
  if (edid && edid->format == 8) {
    std::span<const std::uint8_t> bytes(
        xcb_randr_get_output_property_data(edid.get()),
        std::size_t(xcb_randr_get_output_property_data_length(edid.get())));
    if (auto parsed = Edid::parse(bytes)) {
      if (!parsed->name.empty()) facts.edidName = parsed->name;
      // Joined by dashes: vendor ABC, product 1234, serial 5678 give ABC-1234-5678.
      facts.edidIdentity = parsed->vendor + "-" + std::to_string(parsed->product) + "-" +
                           std::to_string(parsed->serial);
    }
  }
  return facts;
}

NativeScreen X11Screens::describe(const Monitor& monitor,
                                  const std::vector<xcb_randr_output_t>& outputs) const {
  NativeScreen screen{.id = monitor.id, .frame = monitor.frame, .visibleFrame = monitor.frame};
  std::string uuidName = monitor.name;
  screen.localizedName = monitor.name;
  if (!monitor.outputs.empty()) {
    auto facts = outputFacts(monitor.outputs.front(), outputs);
    screen.displayNumber = facts.index;
    // Names fall back from the EDID name to the output name to the monitor name; the UUID takes
    // the EDID identity in place of the EDID name.
    screen.localizedName = facts.edidName.value_or(facts.name.empty() ? monitor.name : facts.name);
    uuidName = facts.edidIdentity.value_or(facts.name.empty() ? monitor.name : facts.name);
  }
  // A name-based UUID, so the same name always gives the same UUID string.
  screen.displayUuid = displayUuidForName(uuidName).toString();
  return screen;
}

X11Screens::Reserved X11Screens::readReserved() const {
  std::vector<xcb_window_t> listed;
  // readStruts fills `listed`, the sorted client list that takeInClientList later compares
  // against.
  auto struts = readStruts(listed);
  return {.struts = std::move(struts), .listed = std::move(listed), .workArea = readWorkArea()};
}

// _NET_WORKAREA holds x, y, width, height for each desktop in turn.
std::optional<Rect> X11Screens::readWorkArea() const {
  auto areaCookie = x11props::request(x_, x_.root(), Atom::_NET_WORKAREA);
  auto desktopCookie = x11props::request(x_, x_.root(), Atom::_NET_CURRENT_DESKTOP);
  const auto areas = x11props::values(x11props::wait(x_, areaCookie).get());
  const auto desktop = x11props::firstValue(x11props::wait(x_, desktopCookie).get()).value_or(0);
  // Desktop 2 takes values 8 to 11; a missing current desktop reads desktop 0.
  const std::size_t at = std::size_t(desktop) * 4;
  // A list too short for that desktop, or a zero width or height, gives no work area.
  if (areas.size() < at + 4 || areas[at + 2] == 0 || areas[at + 3] == 0) return std::nullopt;
  // x and y are cast to signed so a negative origin stays negative; width and height stay
  // unsigned.
  return Rect{double(static_cast<std::int32_t>(areas[at])),
              double(static_cast<std::int32_t>(areas[at + 1])), double(areas[at + 2]),
              double(areas[at + 3])};
}

std::map<xcb_window_t, Strut> X11Screens::readStruts(std::vector<xcb_window_t>& listed) const {
  const auto windows = strutCandidates(listed);
  auto found = readStrutsOf(windows);
  debugLog("x11: read the struts of ", windows.size(), " windows");
  return found;
}

std::map<xcb_window_t, Strut> X11Screens::readStrutsOf(
    const std::vector<xcb_window_t>& windows) const {
  const Size root{double(x_.screen().width_in_pixels), double(x_.screen().height_in_pixels)};
  // Every request goes out before any reply is awaited, so the replies for all windows come back
  // in one round trip.
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
  cookies.reserve(windows.size());
  for (auto window : windows) {
    cookies.emplace_back(x11props::request(x_, window, Atom::_NET_WM_STRUT_PARTIAL),
                         x11props::request(x_, window, Atom::_NET_WM_STRUT));
  }
  std::map<xcb_window_t, Strut> found;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    auto partial = x11props::values(x11props::wait(x_, cookies[i].first).get());
    auto full = x11props::values(x11props::wait(x_, cookies[i].second).get());
    // _NET_WM_STRUT_PARTIAL comes first; _NET_WM_STRUT, which needs the root size, counts only
    // without a usable partial one, and windows with neither are left out of the map.
    if (auto strut = Strut::partial(partial)) {
      found.emplace(windows[i], *strut);
    } else if (auto whole = Strut::full(full, root)) {
      found.emplace(windows[i], *whole);
    }
  }
  return found;
}

// `listed` is the client list, sorted.
std::vector<xcb_window_t> X11Screens::strutCandidates(std::vector<xcb_window_t>& listed) const {
  // Managed docks are on the client list; unmanaged ones sit on the root
  // window, and reserve their strip only while they are mapped.
  auto listCookie = x11props::request(x_, x_.root(), Atom::_NET_CLIENT_LIST);
  // Sent before the list reply is awaited, so the two share a round trip.
  auto treeCookie = xcb_query_tree(x_.raw(), x_.root());
  listed = x11props::values(x11props::wait(x_, listCookie).get());
  std::sort(listed.begin(), listed.end());
  // Starts with every listed window; viewable children of the root are added after.
  auto windows = listed;
  auto tree = x_.reply(xcb_query_tree_reply, treeCookie, "root children");
  const auto* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
  const std::size_t childCount = tree ? std::size_t(xcb_query_tree_children_length(tree.get())) : 0;
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  attributes.reserve(childCount);
  for (std::size_t i = 0; i < childCount; ++i) {
    attributes.push_back(xcb_get_window_attributes(x_.raw(), children[i]));
  }
  for (std::size_t i = 0; i < childCount; ++i) {
    // A window gone since the tree was read has no attributes: it is left out.
    xcb_generic_error_t* gone = nullptr;
    XcbPtr<xcb_get_window_attributes_reply_t> state(
        xcb_get_window_attributes_reply(x_.raw(), attributes[i], &gone));
    // Freed whether or not an error came back.
    std::free(gone);
    // Only viewable children count; an unmapped one reserves nothing.
    if (state && state->map_state == XCB_MAP_STATE_VIEWABLE) windows.push_back(children[i]);
  }
  std::sort(windows.begin(), windows.end());
  // A window both listed and mapped on the root would appear twice; duplicates are dropped so each
  // is read once.
  windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
  return windows;
}

std::optional<Rect> X11Screens::activeWindowFrame() const {
  auto active = x11props::firstValue(
      x11props::wait(x_, x11props::request(x_, x_.root(), Atom::_NET_ACTIVE_WINDOW)).get());
  // A missing property or None means no active window.
  if (!active || *active == XCB_WINDOW_NONE) return std::nullopt;
  auto geometryCookie = xcb_get_geometry(x_.raw(), *active);
  // Geometry is relative to the parent, so translating (0,0) into root coordinates gives the
  // position even for a window reparented into a frame.
  auto positionCookie = xcb_translate_coordinates(x_.raw(), *active, x_.root(), 0, 0);
  auto geometry = x_.reply(xcb_get_geometry_reply, geometryCookie, "active window size");
  auto position =
      x_.reply(xcb_translate_coordinates_reply, positionCookie, "active window position");
  // Either reply failing, as for a window gone meanwhile, gives no frame.
  if (!geometry || !position) return std::nullopt;
  return Rect{double(position->dst_x), double(position->dst_y), double(geometry->width),
              double(geometry->height)};
}

}  // namespace tilora
