/*
 * Connects the guide widget to the compositor: the widget starts in the compositor's current mode,
 * and a registered handler switches it whenever the compositor starts or stops. Because that
 * handler captures `this`, the destructor unregisters it before the members are destroyed.
 */
#include "keyboard/views/LayoutGuideWindow.h"

#include <utility>

namespace tilora {

LayoutGuideWindow::LayoutGuideWindow(Compositor& compositor, IconCache& icons, Intents intents)
    : compositor_(compositor),
      widget_(compositor.isRunning(), icons, std::move(intents.showQuickConfig)),
      compositorHandler_(
          compositor.addChangeHandler([this](bool running) { widget_.setCompositing(running); })) {}

LayoutGuideWindow::~LayoutGuideWindow() {
  compositor_.removeChangeHandler(compositorHandler_);
}

std::unique_ptr<LayoutGuideView> LayoutGuideWindow::make(Compositor& compositor, IconCache& icons,
                                                         Intents intents) {
  return std::make_unique<LayoutGuideWindow>(compositor, icons, std::move(intents));
}

}  // namespace tilora
