/*
 * Follows top-level windows from creation until they are mapped or destroyed, so they can be
 * placed before they are shown. Creation selects client events on the window and reads it at once.
 * Later changes to relevant properties schedule one coalesced read on the main queue, and
 * reparenting under another window stops the reads. A read that finds a still-unmapped,
 * manageable, named window with size hints and a known border calls ready_. Mapping, destruction
 * or a failed read goes through forget, which calls left_.
 */
#include "platform/x11/X11AppearingWindows.h"

#include <algorithm>
#include <array>

#include "arch/DebugLog.h"
#include "platform/x11/X11Properties.h"

namespace tilora {

namespace {

// What a window is read for: what decides about it and where it will stand.
constexpr std::array kReadFor{Atom::WM_NAME,
                              Atom::_NET_WM_NAME,
                              Atom::WM_CLASS,
                              Atom::_NET_WM_PID,
                              Atom::WM_CLIENT_MACHINE,
                              Atom::_GTK_APPLICATION_ID,
                              Atom::_KDE_NET_WM_DESKTOP_FILE,
                              Atom::_NET_WM_WINDOW_TYPE,
                              Atom::_NET_WM_STATE,
                              Atom::WM_TRANSIENT_FOR,
                              Atom::WM_CLIENT_LEADER,
                              Atom::_NET_FRAME_EXTENTS,
                              Atom::_GTK_FRAME_EXTENTS,
                              Atom::_MOTIF_WM_HINTS};

// _MOTIF_WM_HINTS: flags, functions, decorations, ...
constexpr std::uint32_t kDecorationsSet = 1 << 1;
constexpr std::size_t kDecorationsAt = 2;

// A window that asks for no decorations: a client that draws its own title bar.
bool undecorated(const std::vector<std::uint32_t>& motifHints) {
  // Decorations count only when the flags word marks them set; a list of two values or fewer never
  // qualifies.
  return motifHints.size() > kDecorationsAt && (motifHints[0] & kDecorationsSet) &&
         motifHints[kDecorationsAt] == 0;
}

bool named(const ClientProperties& properties) {
  return !properties.instanceName.empty() || !properties.className.empty();
}

}  // namespace

X11AppearingWindows::X11AppearingWindows(X11Connection& connection, Scheduler& mainQueue,
                                         Ready ready, Left left, ShownBorder shownBorder)
    : x_(connection),
      mainQueue_(mainQueue),
      ready_(std::move(ready)),
      left_(std::move(left)),
      shownBorder_(std::move(shownBorder)) {
  // Substructure notify on the root delivers create, reparent, map and destroy notices for its
  // children.
  x_.selectRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  handlers_.push_back(x_.addEventHandler(XCB_CREATE_NOTIFY, [this](const auto& event) {
    created(reinterpret_cast<const xcb_create_notify_event_t&>(event));
  }));
  handlers_.push_back(x_.addEventHandler(XCB_PROPERTY_NOTIFY, [this](const auto& event) {
    propertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
  }));
  handlers_.push_back(x_.addEventHandler(XCB_REPARENT_NOTIFY, [this](const auto& event) {
    reparented(reinterpret_cast<const xcb_reparent_notify_event_t&>(event));
  }));
  handlers_.push_back(x_.addEventHandler(XCB_MAP_NOTIFY, [this](const auto& event) {
    forget(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
  }));
  handlers_.push_back(x_.addEventHandler(XCB_DESTROY_NOTIFY, [this](const auto& event) {
    forget(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
  }));
}

X11AppearingWindows::~X11AppearingWindows() {
  for (auto& [window, appearing] : windows_) {
    // Queued reads capture this, so they are cancelled before the object goes.
    if (appearing.reading) appearing.reading->cancel();
  }
  for (auto id : handlers_) x_.removeEventHandler(id);
}

// Its events are selected before it is read, so that no change falls between.
void X11AppearingWindows::created(const xcb_create_notify_event_t& event) {
  // Override-redirect windows and windows not directly under the root are ignored.
  if (event.parent != x_.root() || event.override_redirect) return;
  debugTrace("new window: created; ", event.window);
  xcb_change_window_attributes(x_.raw(), event.window, XCB_CW_EVENT_MASK, &kClientEventMask);
  windows_.try_emplace(event.window);
  read(event.window);
}

void X11AppearingWindows::propertyChanged(const xcb_property_notify_event_t& event) {
  auto found = windows_.find(event.window);
  if (found == windows_.end()) return;
  // A reparented window is no longer read; its entry stays only so that map or destroy can forget
  // it.
  if (found->second.reparented) return;
  const auto is = [&](Atom atom) { return x_.atom(atom) == event.atom; };
  // WM_NORMAL_HINTS is a predefined atom and is compared directly; the others are looked up on the
  // connection.
  if (event.atom == XCB_ATOM_WM_NORMAL_HINTS || std::any_of(kReadFor.begin(), kReadFor.end(), is)) {
    readSoon(event.window);
  }
}

void X11AppearingWindows::reparented(const xcb_reparent_notify_event_t& event) {
  auto found = windows_.find(event.window);
  // Reparenting back to the root changes nothing.
  if (found == windows_.end() || event.parent == x_.root()) return;
  found->second.reparented = true;
  if (found->second.reading) found->second.reading->cancel();
  found->second.reading.reset();
}

// A client sets several properties at once: they are read together, on the
// next turn of the main queue.
void X11AppearingWindows::readSoon(xcb_window_t window) {
  auto& appearing = windows_[window];
  // A read already queued covers this change too.
  if (appearing.reading) return;
  appearing.reading = mainQueue_.post([this, window] {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    // Cleared before reading, so a property change during the read queues another one.
    found->second.reading.reset();
    read(window);
  });
}

void X11AppearingWindows::read(xcb_window_t window) {
  // Both requests go out before the client properties are read and are waited for afterwards, so
  // their replies are not awaited one at a time.
  const auto hintsCookie = X11SizeHints::request(x_, window);
  const auto motifCookie = x11props::request(x_, window, Atom::_MOTIF_WM_HINTS);
  const std::array windows{window};
  auto properties = x11clients::read(x_, windows).front();
  const auto hints = X11SizeHints::wait(x_, hintsCookie);
  const auto motifHints = x11props::values(x11props::wait(x_, motifCookie).get());
  debugTrace("new window: read before shown; ", window);
  // A window that vanished or is already mapped stops being tracked.
  if (!properties || properties->mapped) {
    forget(window);
    return;
  }
  if (!windows_.contains(window)) return;
  // Windows that are unmanageable, carry no WM_CLASS name or lack normal hints stay tracked with
  // no report; a later property change reads them again.
  if (!properties->isManageable(x_) || !named(*properties) || !hints.present) return;
  if (!knowsBorder(motifHints, properties->placement)) return;
  ready_(*properties, hints);
}

bool X11AppearingWindows::knowsBorder(const std::vector<std::uint32_t>& motifHints,
                                      ClientPlacement& placement) const {
  if (undecorated(motifHints)) {
    // A window that draws its own title bar gets zero frame extents.
    placement.extents = {};
    return true;
  }
  // A framed placement keeps the extents it was read with.
  if (placement.framed) return true;
  const auto border = shownBorder_();
  // Without a known shown border there is no report yet; a later property change retries.
  if (!border) return false;
  placement.extents = *border;
  return true;
}

void X11AppearingWindows::forget(xcb_window_t window) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return;
  if (found->second.reading) found->second.reading->cancel();
  // The entry is erased before left_ runs, so the callback finds the window no longer tracked.
  windows_.erase(found);
  // left_ runs for every forgotten window, whether or not it was ever reported ready.
  left_(window);
}

}  // namespace tilora
