#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "layout/LayoutMode.h"

namespace tilora {

// What choosing a menu item does.
enum class MenuCommand : std::uint8_t {
  none,
  toggleAutoLayout,
  layoutAll,
  layoutWindow,
  quickConfig,
  showPreferences,
  checkUpdates,
  quit,
};

// One entry of the status item's menu, as the menu's owner keeps it; the tray
// view draws it as it stands.
struct MenuItem {
  bool isSeparator = false;
  std::string title;
  MenuCommand command = MenuCommand::none;
  // A key typed with the platform's menu modifier; empty for none.
  std::string keyEquivalent;
  // The picture's asset name, or an application icon (a theme name or a file);
  // empty for none.
  std::string iconName;
  bool isHidden = false;
  bool isChecked = false;
  // The layout mode a "layoutWindow" item applies.
  std::optional<LayoutMode> representedMode;
  std::int64_t tag = 0;

  // Items with a command can be chosen; the others are shown disabled.
  bool isEnabled() const { return command != MenuCommand::none; }

  bool operator==(const MenuItem&) const = default;
};

}  // namespace tilora
