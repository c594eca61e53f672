#include "app/control/CommandNames.h"

#include <array>
#include <utility>

namespace tilora {

namespace {

using Mode = LayoutMode::Case;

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

template <class Table>
std::vector<std::string_view> namesOf(const Table& table) {
  std::vector<std::string_view> names;
  for (const auto& [name, value] : table) names.push_back(name);
  return names;
}

template <class Table>
auto valueNamed(const Table& table, std::string_view name)
    -> std::optional<typename Table::value_type::second_type> {
  for (const auto& [known, value] : table) {
    if (known == name) return value;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string_view> CommandNames::layoutModes() {
  return namesOf(kModes);
}

std::optional<LayoutMode> CommandNames::layoutMode(std::string_view name) {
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
