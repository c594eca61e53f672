#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// What the editor of one rule tells its state. The updates write one field of
// the edited rule.
namespace RuleDetailActions {

// The rule as stored after an update.
struct RuleResponse {
  RuleMirror rule;
  bool operator==(const RuleResponse&) const = default;
};

struct UpdateMode {
  std::int32_t mode = 0;
  bool operator==(const UpdateMode&) const = default;
};

struct UpdateColumn {
  std::int32_t column = 0;
  bool operator==(const UpdateColumn&) const = default;
};

struct UpdateRow {
  std::int32_t row = 0;
  bool operator==(const UpdateRow&) const = default;
};

struct UpdateValue {
  std::int64_t value = 0;
  bool operator==(const UpdateValue&) const = default;
};

// The display name of the screen the rule targets; empty for none.
struct UpdateMonitors {
  std::string monitors;
  bool operator==(const UpdateMonitors&) const = default;
};

// Every ruled app, as the client returned them.
struct RuledAppsResponse {
  std::vector<RuledAppMirror> ruledApps;
  bool operator==(const RuledAppsResponse&) const = default;
};

// Attaches the application to the edited rule, or detaches it.
struct ToggleRuleForApp {
  std::string bundleID;
  bool operator==(const ToggleRuleForApp&) const = default;
};

// The editor is shown: the ruled apps are read again.
struct OnAppear {
  bool operator==(const OnAppear&) const = default;
};

}  // namespace RuleDetailActions

using RuleDetailAction =
    std::variant<RuleDetailActions::RuleResponse, RuleDetailActions::UpdateMode,
                 RuleDetailActions::UpdateColumn, RuleDetailActions::UpdateRow,
                 RuleDetailActions::UpdateValue, RuleDetailActions::UpdateMonitors,
                 RuleDetailActions::RuledAppsResponse, RuleDetailActions::ToggleRuleForApp,
                 RuleDetailActions::OnAppear>;

}  // namespace tilora
