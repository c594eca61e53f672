#include "platform/x11/X11RunningApplications.h"

#include <algorithm>
#include <string>

#include "platform/x11/ApplicationIdLookup.h"
#include "platform/x11/X11ClientProperties.h"

namespace tilora {

std::vector<RunningApplication> X11RunningApplications::runningApplications() const {
  const auto list = x11clients::clientList(x_);
  std::vector<std::string> keys;
  std::vector<RunningApplication> running;
  for (const auto& client : x11clients::read(x_, list)) {
    if (!client) continue;
    const bool regular =
        client->isNormal(x_) && !client->hasState(x_, Atom::_NET_WM_STATE_SKIP_TASKBAR);
    const auto key = client->applicationKey();
    auto known = std::find(keys.begin(), keys.end(), key);
    if (known == keys.end()) {
      keys.push_back(key);
      running.push_back({.bundleId = applicationIdOf(*client), .regular = regular});
    } else {
      running[std::size_t(known - keys.begin())].regular |= regular;
    }
  }
  return running;
}

}  // namespace tilora
