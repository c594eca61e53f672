#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "layout/LayoutMode.h"
#include "preferences/PreferenceType.h"

namespace tilora {

// The names the command line gives the layout commands of the tray menu and
// the panes of the preference window, in kebab case: `left-half`,
// `next-display`, `working-group` …
struct CommandNames {
  // In the tray menu's order.
  static std::vector<std::string_view> layoutModes();
  static std::optional<LayoutMode> layoutMode(std::string_view name);
  // In the preference window's order.
  static std::vector<std::string_view> panes();
  static std::optional<PreferenceType> pane(std::string_view name);
};

}  // namespace tilora
