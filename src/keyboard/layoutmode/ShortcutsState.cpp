#include "keyboard/layoutmode/ShortcutsState.h"

namespace tilora {

std::vector<std::string> guideBlockedBundleIds(const std::string& ownBundleId) {
  return {ownBundleId, "com.apple.notificationcenterui", "com.pilotmoon.popclip",
          "com.apple.controlcenter"};
}

}  // namespace tilora
