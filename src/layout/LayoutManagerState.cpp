/*
 * Builds the layout store's starting state. Everything is empty except the block list, which puts
 * the caller's own bundle id first and then fixed system bundle ids.
 */
#include "layout/LayoutManagerState.h"

namespace tilora {

std::vector<std::string> LayoutManagerState::blockedBundleIds(const std::string& ownBundleId) {
  return {ownBundleId, "com.apple.notificationcenterui", "com.pilotmoon.popclip",
          "com.runningwithcrayons.Alfred", "com.apple.controlcenter"};
}

LayoutManagerState LayoutManagerState::initial(const std::string& ownBundleId) {
  LayoutManagerState state;
  state.blockApps = blockedBundleIds(ownBundleId);
  return state;
}

}  // namespace tilora
