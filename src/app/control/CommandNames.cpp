/*
 * Maps the command line's kebab-case names to layout modes and preference panes through two fixed
 * tables, using the first-row-wins lookups of NameTable. The name lists come back in the tables'
 * row order, so reordering a row reorders what the help shows.
 */
#include "app/control/CommandNames.h"

#include <array>
#include <utility>

#include "app/control/NameTable.h"

namespace tilora {

namespace {

using Mode = LayoutMode::Case;

// The array's size must equal its row count; "next-display" names moveToOtherScreen, so a
// command-line name need not follow its enum's name.
constexpr std::array<std::pair<std::string_view, Mode>, 12> kModes{{
    {"fullscreen", Mode::fullscreen},
    {"top-half", Mode::topHalf},
    {"bottom-half", Mode::bottomHalf},
    {"left-half", Mode::leftHalf},
    {"right-half", Mode::rightHalf},
    {"top-left", Mode::topLeft},
    {"top-right", Mode::topRight},
    {"bottom-left", Mode::bottomLeft},
    {"bottom-right", Mode::bottomRight},
    {"center", Mode::center},
    {"maximum", Mode::maximum},
    {"next-display", Mode::moveToOtherScreen},
}};

constexpr std::array<std::pair<std::string_view, PreferenceType>, 7> kPanes{{
    {"general", PreferenceType::general},
    {"hotkeys", PreferenceType::hotkeys},
    {"working-group", PreferenceType::workingGroup},
    {"rules", PreferenceType::rules},
    {"main-window", PreferenceType::mainWindow},
    {"excluded", PreferenceType::excluded},
    {"about", PreferenceType::about},
}};

}  // namespace

std::vector<std::string_view> CommandNames::layoutModes() {
  return namesOf(kModes);
}

std::optional<LayoutMode> CommandNames::layoutMode(std::string_view name) {
  // The table holds the bare case, so a match is wrapped into a LayoutMode; names match exactly,
  // so "Left-Half" or "left" yields nullopt.
  if (auto mode = valueNamed(kModes, name)) return LayoutMode(*mode);
  return std::nullopt;
}

std::vector<std::string_view> CommandNames::panes() {
  return namesOf(kPanes);
}

std::optional<PreferenceType> CommandNames::pane(std::string_view name) {
  return valueNamed(kPanes, name);
}

}  // namespace tilora
