#pragma once

#include <functional>
#include <utility>

#include "keyboard/layoutmode/ShortcutsAction.h"
#include "keyboard/layoutmode/ShortcutsState.h"
#include "layout/LayoutGuideLink.h"

namespace tilora {

// The layout store's way to the layout guide, through the shortcut store that
// drives it: the guide is up while the shortcut store's `guideIsShow` is set,
// and a window laid out meanwhile is outlined again with `ShowGuide`. The
// shortcut store and the layout store refer to each other, so their owner
// hands in how to reach the shortcut store once both exist.
class ShortcutsGuideLink : public LayoutGuideLink {
 public:
  using Send = std::function<void(ShortcutsAction)>;
  using Read = std::function<const ShortcutsState&()>;

  ShortcutsGuideLink(Send send, Read read) : send_(std::move(send)), read_(std::move(read)) {}

  bool guideIsShow() const override { return read_().guideIsShow; }
  void showGuide(Rect screenApplicationFrame, Rect windowFrameInScreen) override {
    send_(ShortcutsActions::ShowGuide{screenApplicationFrame, windowFrameInScreen});
  }

 private:
  Send send_;
  Read read_;
};

}  // namespace tilora
