#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/layoutmode/ShortcutsState.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/xkb/XkbKeyTable.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/UpdatesManager.h"
#include "store/KeyChord.h"
#include "workinggroup/owner/WorkingGroupKeyboardFixture.h"

namespace tilora::testing {

// The links a pane that records hotkeys works through, as the program wires
// them over the working group's keyboard (the live shortcut store on a real
// store file, the key tap on the simulated keyboard): keys named as XKB names
// them, no update feed fetched, launch at login simulated, and the tray
// icon's hide setter written to `calls`.
class KeyboardPaneFixture : public WorkingGroupKeyboardFixture {
 protected:
  // No feed address is set, so nothing is fetched.
  class NoFeed : public UpdateFeedFetcher {
   public:
    void fetch(const std::string&, std::function<void(Outcome)>) override {}
  };

  // The key and modifiers of the first stored binding of `type`.
  std::optional<KeyChord> stored(std::int32_t type) const {
    return storedChordOfType(shortcuts.state(), type, keys);
  }

  XkbKeyTable keys;
  NoFeed feed;
  UpdatesManager updates{{defaults, scheduler, feed, [] { return 0.0; }}};
  SimLaunchAtLogin launchAtLogin;
  std::vector<std::string> calls;
  PreferenceLinks links{.settings = settings,
                        .shortcuts = shortcuts,
                        .workingGroup = manager,
                        .updates = updates,
                        .launchAtLogin = launchAtLogin,
                        .keyTable = keys,
                        .version = {"0.1.0", "1"},
                        .setMenubarIconHidden = [this](bool hidden) {
                          calls.push_back(hidden ? "hide icon" : "show icon");
                        }};
};

}  // namespace tilora::testing
