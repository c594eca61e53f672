#pragma once

#include <memory>

#include "keyboard/layoutmode/LayoutGuideView.h"
#include "keyboard/views/LayoutGuideWidget.h"
#include "platform/Compositor.h"
#include "platform/qt/IconCache.h"

namespace tilora {

// The layout guide on screen: an overlay widget made once, hidden, and then
// only framed, updated and mapped. It follows the compositor: translucent
// with a fade while one runs, opaque with the window cut out of its shape
// while none does. Main thread only.
class LayoutGuideWindow : public LayoutGuideView {
 public:
  LayoutGuideWindow(Compositor& compositor, IconCache& icons, Intents intents);
  ~LayoutGuideWindow() override;
  LayoutGuideWindow(const LayoutGuideWindow&) = delete;
  LayoutGuideWindow& operator=(const LayoutGuideWindow&) = delete;

  static std::unique_ptr<LayoutGuideView> make(Compositor& compositor, IconCache& icons,
                                               Intents intents);

  void setFrame(Rect frame) override { widget_.setFrameInRootPixels(frame); }
  void bringToFront() override { widget_.showNow(); }
  void stateChanged(const LayoutGuideState& state) override { widget_.setState(state); }
  void hide() override { widget_.hideNow(); }

  LayoutGuideWidget& widget() { return widget_; }

 private:
  Compositor& compositor_;
  LayoutGuideWidget widget_;
  CompositorHandlerId compositorHandler_;
};

}  // namespace tilora
