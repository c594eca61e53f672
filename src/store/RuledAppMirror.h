#pragma once

#include <optional>
#include <string>

#include "store/RuleHandle.h"

namespace tilora {

// A value copy of one application's settings, with a live handle on its rule.
struct RuledAppMirror {
  std::string bundleID;
  bool deactivated = false;
  bool mainOnly = false;
  std::optional<RuleHandle> rule;

  static RuledAppMirror from(const RuledApp& app, const ObjectStore& store) {
    std::optional<RuleHandle> rule;
    if (app.rule && store.find<Rule>(*app.rule)) rule.emplace(*app.rule, store);
    return {app.bundleID.value_or(""), app.deactivated, app.mainOnly, rule};
  }

  bool operator==(const RuledAppMirror&) const = default;
};

}  // namespace tilora
