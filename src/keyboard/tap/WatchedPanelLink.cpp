/*
 * Passes each show and hide on to the wrapped panel, then runs the watcher callback so it sees the
 * panel's new state.
 */
#include "keyboard/tap/WatchedPanelLink.h"

namespace tilora {

void WatchedPanelLink::showPanel(bool singleGroup, std::optional<int> group) {
  panel_.showPanel(singleGroup, group);
  shownOrHidden_();
}

void WatchedPanelLink::hidePanel() {
  panel_.hidePanel();
  shownOrHidden_();
}

}  // namespace tilora
