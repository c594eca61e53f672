/*
 * Lists one RunningApplication for each application among the windows on the client list, in the
 * order of each application's first window. Windows join a group by their application key, and
 * each group's first window is kept so later windows can be checked against it.
 */
#include "platform/x11/X11RunningApplications.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/ApplicationIdLookup.h"
#include "platform/x11/X11ClientProperties.h"

namespace tilora {

std::vector<RunningApplication> X11RunningApplications::runningApplications() const {
  const auto list = x11clients::clientList(x_);
  // Each application's key and first window, as window observation groups them.
  std::vector<std::pair<std::string, ClientProperties>> firsts;
  std::vector<RunningApplication> running;
  const auto find = [&](const std::string& key) {
    return std::find_if(firsts.begin(), firsts.end(),
                        [&](const auto& first) { return first.first == key; });
  };
  for (const auto& client : x11clients::read(x_, list)) {
    if (!client) continue;
    const bool regular =
        client->isNormal(x_) && !client->hasState(x_, Atom::_NET_WM_STATE_SKIP_TASKBAR);
    auto key = client->applicationKey();
    auto known = find(key);
    // A window whose key matches but whose class name or client leader disagrees with that group's
    // first window is looked up by its class key instead.
    if (known != firsts.end() &&
        !client->agreesWith(known->second.className, known->second.clientLeader)) {
      key = client->classKey();
      known = find(key);
    }
    if (known == firsts.end()) {
      firsts.emplace_back(std::move(key), *client);
      running.push_back({.bundleId = applicationIdOf(*client), .regular = regular});
    } else {
      // firsts and running grow together, so an index into one names the same entry in the other;
      // once any window is regular the entry stays regular.
      running[std::size_t(known - firsts.begin())].regular |= regular;
    }
  }
  return running;
}

}  // namespace tilora
