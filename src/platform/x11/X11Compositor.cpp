/*
 * Tracks whether a compositing manager runs through the owner of the screen's _NET_WM_CM_S
 * selection. The constructor interns the selection, asks XFixes for events on changes of its owner
 * and then reports the current owner once. Each later selection notice for that selection is
 * reported again, and announce's result decides whether a change is logged.
 */
#include "platform/x11/X11Compositor.h"

#include <xcb/xfixes.h>

#include <string>

#include "arch/DebugLog.h"

namespace tilora {

X11Compositor::X11Compositor(X11Connection& connection) : x_(connection) {
  selection_ = internSelection();
  // Without the selection atom nothing is followed or asked.
  if (selection_ == XCB_NONE) return;
  if (!followOwnerChanges()) debugLog("XFixes is missing: compositor changes go unnoticed.");
  // The owner is asked after the subscription, so a change between the two still arrives as an
  // event.
  announce(hasOwner());
}

X11Compositor::~X11Compositor() {
  if (eventHandler_ != 0) x_.removeEventHandler(eventHandler_);
}

xcb_atom_t X11Compositor::internSelection() const {
  return x_.internAtom("_NET_WM_CM_S" + std::to_string(x_.screenNumber()));
}

bool X11Compositor::hasOwner() const {
  return x_.selectionHasOwner(selection_);
}

bool X11Compositor::followOwnerChanges() {
  const auto first = x_.firstEvent(xcb_xfixes_id);
  if (!first) return false;
  // XFixes requires its version to be queried before its other requests are used.
  auto version = x_.reply(
      xcb_xfixes_query_version_reply,
      xcb_xfixes_query_version(x_.raw(), XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
      "ask for XFixes");
  if (!version) return false;
  constexpr std::uint32_t kOwnerEvents = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                         XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                         XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
  if (!x_.check(
          xcb_xfixes_select_selection_input_checked(x_.raw(), x_.root(), selection_, kOwnerEvents),
          "follow the compositing manager's selection")) {
    return false;
  }
  eventHandler_ = x_.addEventHandler(
      static_cast<std::uint8_t>(*first + XCB_XFIXES_SELECTION_NOTIFY),
      [this](const xcb_generic_event_t& event) {
        const auto& notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        if (notice.selection != selection_) return;
        // Running only when the notice sets a new owner other than None; a destroyed window or
        // closed client means it stopped.
        ownerChanged(notice.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                     notice.owner != XCB_NONE);
      });
  return true;
}

void X11Compositor::ownerChanged(bool running) {
  if (announce(running)) debugLog("compositing manager ", running ? "started" : "stopped");
}

}  // namespace tilora
