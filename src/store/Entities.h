#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "store/RecordId.h"

namespace tilora {

// The stored entities. Every attribute starts at its neutral value: false, 0,
// no string, no relation. Strings are optional in the store.

// An application the user added to the application list by hand.
struct ExtraApp {
  static constexpr Entity entity = Entity::extraApp;
  std::optional<std::string> bundleID;

  bool operator==(const ExtraApp&) const = default;
};

// One remembered window frame, as fractions of a screen's visible frame.
struct Layout {
  static constexpr Entity entity = Entity::layout;
  std::optional<std::string> bundleID;
  double h = 0;
  std::int32_t index = 0;
  bool isFullscreen = false;
  std::optional<std::string> monitors;
  double w = 0;
  std::optional<std::string> windowTitles;
  double x = 0;
  double y = 0;

  bool operator==(const Layout&) const = default;
};

// One layout rule on a grid of (column + 1) × (row + 1) cells.
struct Rule {
  static constexpr Entity entity = Entity::rule;
  std::int32_t column = 0;
  std::int32_t mode = 0;
  std::optional<std::string> monitors;
  std::int32_t row = 0;
  std::int64_t value = 0;

  bool operator==(const Rule&) const = default;
};

// The settings of one application: excluded, main window only, its rule.
struct RuledApp {
  static constexpr Entity entity = Entity::ruledApp;
  std::optional<std::string> bundleID;
  bool deactivated = false;
  bool mainOnly = false;
  std::optional<RecordId> rule;

  bool operator==(const RuledApp&) const = default;
};

// One hotkey binding.
struct Shortcut {
  static constexpr Entity entity = Entity::shortcut;
  bool doubledModifiers = false;
  bool enabled = false;
  std::optional<std::string> key;
  std::int32_t modifiers = 0;
  std::int32_t type = 0;
  std::optional<RecordId> rule;

  bool operator==(const Shortcut&) const = default;
};

// A window assigned to a working group, known by application and title.
struct WorkingGroupWindow {
  static constexpr Entity entity = Entity::workingGroupWindow;
  std::optional<std::string> bundleID;
  std::int32_t groupIndex = 0;
  std::optional<std::string> title;

  bool operator==(const WorkingGroupWindow&) const = default;
};

using AnyRecord = std::variant<ExtraApp, Layout, Rule, RuledApp, Shortcut, WorkingGroupWindow>;

// A record together with its identifier.
template <class Record>
struct StoredRecord {
  RecordId id;
  Record value;
};

}  // namespace tilora
