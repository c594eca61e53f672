/*
 * Plays the system tray on a test display so a test can see which windows ask to be docked. The
 * constructor connects, interns the tray selection and opcode atoms, registers a client-message
 * handler, and then takes the selection and announces it. Incoming dock requests are queued in
 * arrival order by onClientMessage. waitForDock dispatches the connection's events until that
 * queue holds something and then pops the oldest request. Icons are never embedded.
 */
#include "x11/support/TrayHost.h"

#include <stdexcept>

#include "x11/support/EventWait.h"

namespace tilora::testing {

namespace {

// Compared with data32[1] of an opcode message; any other value is ignored.
constexpr std::uint32_t kRequestDock = 0;

}  // namespace

TrayHost::TrayHost(const std::string& display) : x_(X11Connection::open(display)) {
  // Throwing here means every later use of x_ can dereference it unchecked.
  if (!x_) throw std::runtime_error("the tray cannot connect to " + display);
  selection_ = intern("_NET_SYSTEM_TRAY_S0");
  opcode_ = intern("_NET_SYSTEM_TRAY_OPCODE");
  // The lambda captures this, and the connection it is registered on is owned by x_, so handler
  // and object end together.
  x_->addEventHandler(XCB_CLIENT_MESSAGE, [this](const xcb_generic_event_t& event) {
    onClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
  });
  takeSelection();
}

std::optional<xcb_window_t> TrayHost::waitForIcon() {
  const auto request = waitForDock();
  if (!request) return std::nullopt;
  return request->icon;
}

std::optional<TrayHost::DockRequest> TrayHost::waitForDock() {
  // Requests only arrive while waitForCondition dispatches events on x_; on a timeout the queue is
  // left as it was.
  if (!waitForCondition(*x_, [this] { return !requests_.empty(); })) return std::nullopt;
  // Copied before pop_front, which would invalidate a reference to the front.
  const DockRequest request = requests_.front();
  requests_.pop_front();
  return request;
}

xcb_atom_t TrayHost::intern(const std::string& name) const {
  // only_if_exists is 0, so a missing atom is created rather than returned as none; each call is a
  // full round trip.
  auto reply = x_->reply(
      xcb_intern_atom_reply,
      xcb_intern_atom(x_->raw(), 0, static_cast<std::uint16_t>(name.size()), name.c_str()), name);
  if (!reply) throw std::runtime_error("cannot intern " + name);
  return reply->atom;
}

// Owns the selection and tells the clients that already wait for a tray.
void TrayHost::takeSelection() {
  // A 1×1 input-only window at (-1, -1) owns the selection, and its id is also the only window
  // onClientMessage accepts requests on.
  owner_ = xcb_generate_id(x_->raw());
  xcb_create_window(x_->raw(), XCB_COPY_FROM_PARENT, owner_, x_->root(), -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(x_->raw(), owner_, selection_, XCB_CURRENT_TIME);
  xcb_client_message_event_t manager{};
  manager.response_type = XCB_CLIENT_MESSAGE;
  manager.format = 32;
  manager.window = x_->root();
  manager.type = intern("MANAGER");
  manager.data.data32[0] = XCB_CURRENT_TIME;
  manager.data.data32[1] = selection_;
  manager.data.data32[2] = owner_;
  // The data32 layout is timestamp, selection atom, owner window; it goes to the root with
  // StructureNotify and no propagation.
  xcb_send_event(x_->raw(), 0, x_->root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&manager));
  // The round trip makes the ownership and the announcement reach the server before the
  // constructor returns.
  if (!x_->sync()) throw std::runtime_error("the tray lost its connection");
}

void TrayHost::onClientMessage(const xcb_client_message_event_t& message) {
  // Messages for other windows or without the opcode atom are dropped; data32[2] carries the icon
  // window.
  if (message.window != owner_ || message.type != opcode_) return;
  if (message.data.data32[1] != kRequestDock) return;
  requests_.push_back({message.data.data32[2], std::chrono::steady_clock::now()});
}

}  // namespace tilora::testing
