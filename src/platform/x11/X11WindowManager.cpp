#include "platform/x11/X11WindowManager.h"

#include <algorithm>

#include "platform/x11/X11Properties.h"

namespace tilora {

bool X11WindowManager::supports(xcb_atom_t atom) const {
  return std::find(supported.begin(), supported.end(), atom) != supported.end();
}

std::optional<X11WindowManager> X11WindowManager::find(const X11Connection& x) {
  auto onRoot = x11props::wait(x, x11props::request(x, x.root(), Atom::_NET_SUPPORTING_WM_CHECK));
  auto checkWindow = x11props::firstValue(onRoot.get());
  if (!checkWindow || *checkWindow == XCB_WINDOW_NONE) return std::nullopt;
  // A stale property left by a window manager that exited names a window that
  // is gone, or one that does not point at itself.
  auto selfCookie = x11props::request(x, *checkWindow, Atom::_NET_SUPPORTING_WM_CHECK);
  auto nameCookie = x11props::request(x, *checkWindow, Atom::_NET_WM_NAME);
  auto supportedCookie = x11props::request(x, x.root(), Atom::_NET_SUPPORTED);
  auto onSelf = x11props::wait(x, selfCookie);
  auto name = x11props::wait(x, nameCookie);
  auto supported = x11props::wait(x, supportedCookie);
  if (x11props::firstValue(onSelf.get()) != checkWindow) return std::nullopt;
  return X11WindowManager{.checkWindow = *checkWindow,
                          .name = x11props::text(name.get()).value_or(""),
                          .supported = x11props::values(supported.get())};
}

}  // namespace tilora
