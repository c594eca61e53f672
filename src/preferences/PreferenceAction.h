#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/Uuid.h"
#include "preferences/RuleDetailAction.h"
#include "store/AppInfo.h"
#include "store/RuleMirror.h"
#include "store/RuledAppMirror.h"

namespace tilora {

// What the preference store is told by the panes, and the clients' answers.
namespace PreferenceActions {

// The application list: the extra apps, then the catalogue.
struct AppsResponse {
  std::vector<AppInfo> apps;
  bool operator==(const AppsResponse&) const = default;
};

// Flips "Main Window Only" of the application.
struct ToggleMainOnly {
  std::string bundleID;
  bool operator==(const ToggleMainOnly&) const = default;
};

// Flips "Excluded" of the application.
struct ToggleExcluded {
  std::string bundleID;
  bool operator==(const ToggleExcluded&) const = default;
};

struct RuledAppsResponse {
  std::vector<RuledAppMirror> ruledApps;
  bool operator==(const RuledAppsResponse&) const = default;
};

// Adds the application to the list by hand.
struct AddExtraApp {
  std::string bundleID;
  bool operator==(const AddExtraApp&) const = default;
};

struct RemoveExtraApp {
  std::string bundleID;
  bool operator==(const RemoveExtraApp&) const = default;
};

// Gives the application a rule with this grid, shared with every application
// whose rule has the same grid, and sets its flags.
struct AddRuleByBundleID {
  std::int32_t mode = 0;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int64_t value = 0;
  bool deactivated = false;
  bool mainOnly = false;
  std::string bundleID;
  bool operator==(const AddRuleByBundleID&) const = default;
};

struct RemoveRule {
  RuleMirror rule;
  bool operator==(const RemoveRule&) const = default;
};

// Every rule; each gets a fresh editor state.
struct RulesResponse {
  std::vector<RuleMirror> rules;
  bool operator==(const RulesResponse&) const = default;
};

// An action of the editor state `id`.
struct RuleDetail {
  Uuid id;
  RuleDetailAction action;
  bool operator==(const RuleDetail&) const = default;
};

struct AllApps {
  bool operator==(const AllApps&) const = default;
};

struct AllRuledApp {
  bool operator==(const AllRuledApp&) const = default;
};

struct AllRules {
  bool operator==(const AllRules&) const = default;
};

// Adds a default rule.
struct AddRule {
  bool operator==(const AddRule&) const = default;
};

// The window goes: every answer not delivered yet is dropped.
struct OnDisappear {
  bool operator==(const OnDisappear&) const = default;
};

}  // namespace PreferenceActions

using PreferenceAction =
    std::variant<PreferenceActions::AppsResponse, PreferenceActions::ToggleMainOnly,
                 PreferenceActions::ToggleExcluded, PreferenceActions::RuledAppsResponse,
                 PreferenceActions::AddExtraApp, PreferenceActions::RemoveExtraApp,
                 PreferenceActions::AddRuleByBundleID, PreferenceActions::RemoveRule,
                 PreferenceActions::RulesResponse, PreferenceActions::RuleDetail,
                 PreferenceActions::AllApps, PreferenceActions::AllRuledApp,
                 PreferenceActions::AllRules, PreferenceActions::AddRule,
                 PreferenceActions::OnDisappear>;

}  // namespace tilora
