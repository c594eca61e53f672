#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"
#include "workinggroup/WorkingGroupState.h"

namespace tilora {

// One window tile on the panel.
struct PanelTile {
  Uuid id;
  // The window's current title; "Unknown window" when no known window has
  // this identity.
  std::string title;
  // The application whose icon the tile shows; none when the window is gone
  // or the catalogue cannot locate its application (the question mark then).
  std::optional<std::string> appId;
  // The selected window, drawn highlighted while no tile is hovered.
  bool highlighted = false;

  bool operator==(const PanelTile&) const = default;
};

// One row of the panel: a group.
struct PanelRow {
  // Position of the group in the state's groups.
  int position = 0;
  // The number shown in the row's corner (position + 1); none for the
  // trailing group.
  std::optional<int> number;
  // The selected row draws everything large.
  bool selected = false;
  // Numbered rows start with the add tile; the trailing row has none.
  bool numbered = false;
  double height = 0;
  // Sideways shift of the row's tiles (zero or negative).
  double leadingPadding = 0;
  std::vector<PanelTile> tiles;

  bool operator==(const PanelRow&) const = default;
};

// What the panel draws of the working group's state, rows top to bottom.
struct WorkingGroupPanelContent {
  static constexpr double kSelectedRowHeight = 110;
  static constexpr double kRowHeight = 60;
  static constexpr double kEmptyRowHeight = 20;
  static inline const std::string kUnknownWindowTitle = "Unknown window";

  std::vector<PanelRow> rows;
  // The number of numbered groups, as the "Number of groups" menu shows it.
  int userMaxGroupNum = 0;

  // Rows shown: every numbered group in use and the trailing group, or the
  // trailing group alone when the panel shows one group. `knowsApp` tells
  // whether the catalogue locates an application.
  static WorkingGroupPanelContent of(const WorkingGroupState& state,
                                     const std::vector<WindowRef>& knownWindows,
                                     const std::function<bool(const std::string&)>& knowsApp);

  bool operator==(const WorkingGroupPanelContent&) const = default;
};

}  // namespace tilora
