#pragma once

#include <optional>
#include <string>

#include "platform/Trust.h"

namespace tilora {

// Trusted when the X display opens, an EWMH window manager runs on it and that
// window manager supports what we rely on: _NET_CLIENT_LIST (to follow
// windows) and _NET_ACTIVE_WINDOW (to follow and change the focus).
// _NET_MOVERESIZE_WINDOW is used when offered and not required (windows are
// then configured directly). Every query looks again, on a connection of its
// own. There is no system prompt on X11: the prompting query is the same check.
class X11Trust : public Trust {
 public:
  // `display`: the display to check; the DISPLAY variable when absent.
  explicit X11Trust(std::optional<std::string> display = {}) : display_(std::move(display)) {}

  bool isProcessTrusted(bool prompt) override;
  // Empty while trusted.
  std::string whatIsMissing() const override;
  DesktopReport describeDesktop() const override;

 private:
  std::optional<std::string> display_;
};

}  // namespace tilora
