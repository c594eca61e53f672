#pragma once

namespace tilora {

// The panes of the preference window, in declaration order. `usage` has no
// pane and is never selected.
enum class PreferenceType {
  general,
  hotkeys,
  excluded,
  mainWindow,
  rules,
  usage,
  about,
  workingGroup
};

}  // namespace tilora
