#pragma once

#include <xcb/xcb.h>

#include "platform/Compositor.h"
#include "platform/x11/X11Connection.h"

namespace tilora {

// Follows the owner of the screen's `_NET_WM_CM_S<n>` selection, which a
// compositing manager holds while it runs. XFixes reports every change of
// owner, so the answer is read once at start and then only from events; a
// server without XFixes is asked once and then assumed unchanged.
class X11Compositor : public Compositor {
 public:
  explicit X11Compositor(X11Connection& connection);
  ~X11Compositor() override;
  X11Compositor(const X11Compositor&) = delete;
  X11Compositor& operator=(const X11Compositor&) = delete;

 private:
  xcb_atom_t internSelection() const;
  bool hasOwner() const;
  bool followOwnerChanges();
  void ownerChanged(bool running);

  X11Connection& x_;
  xcb_atom_t selection_ = XCB_NONE;
  X11Connection::HandlerId eventHandler_ = 0;
};

}  // namespace tilora
