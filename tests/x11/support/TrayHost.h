#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/x11/X11Connection.h"

namespace tilora::testing {

// The system tray of a test display, reduced to what shows that a program put
// its icon there: it owns the tray selection and collects the windows that ask
// to be docked, without embedding them.
class TrayHost {
 public:
  // An icon's request to be docked, stamped when the tray read it.
  struct DockRequest {
    xcb_window_t icon = XCB_WINDOW_NONE;
    std::chrono::steady_clock::time_point heard;
  };

  explicit TrayHost(const std::string& display);

  // The window of the next icon that asked to be docked; absent when none
  // asks within a few seconds.
  std::optional<xcb_window_t> waitForIcon();
  // The next request to be docked, as waitForIcon.
  std::optional<DockRequest> waitForDock();

 private:
  xcb_atom_t intern(const std::string& name) const;
  void takeSelection();
  void onClientMessage(const xcb_client_message_event_t& message);

  std::unique_ptr<X11Connection> x_;
  xcb_window_t owner_ = XCB_WINDOW_NONE;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_atom_t opcode_ = XCB_ATOM_NONE;
  std::deque<DockRequest> requests_;
};

}  // namespace tilora::testing
