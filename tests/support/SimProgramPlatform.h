#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Platform.h"
#include "arch/TestScheduler.h"
#include "platform/UpdateFeedFetcher.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "store/TextEquivalence.h"

namespace tilora::testing {

// Remembers the addresses it was asked for; never answers.
class SilentFetcher : public UpdateFeedFetcher {
 public:
  void fetch(const std::string& address, std::function<void(Outcome)>) override {
    addresses.push_back(address);
  }
  std::vector<std::string> addresses;
};

// The program's platform on the simulated desktop, on a virtual clock, with
// the settings in memory and the key names of `Keys`. A fixture derives from
// it before its own members, so the owners it makes can use every part.
template <typename Keys>
struct SimProgramPlatform {
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  MemoryUserDefaults defaults;
  SimMouseMonitor mouse;
  Keys keyTable;
  SilentFetcher fetcher;
  SimLaunchAtLogin launchAtLogin;
  Platform platform{.mainQueue = scheduler,
                    .trust = sim.trust(),
                    .screens = sim.screenServices(),
                    .windowFrames = sim.frames(),
                    .observation = sim.observation(),
                    .workspace = sim.workspace(),
                    .runningApplications = sim.workspace(),
                    .mouse = mouse,
                    .keyboard = sim.keyTap(),
                    .hotkeys = sim.hotkeys(),
                    .keyTable = keyTable,
                    .updateFeed = fetcher,
                    .launchAtLogin = launchAtLogin,
                    .defaults = defaults,
                    .textEquality = exactTextEquality,
                    .unixTime = [] { return 1700000000.0; }};
};

}  // namespace tilora::testing
