#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arch/Effect.h"
#include "store/CoreDataUtils.h"
#include "store/RuleMirror.h"

namespace tilora {

// The stores' access to the layout rules. Every operation does its work in the
// object store when called, saves, and returns an effect that emits the fresh
// result once. Lists are in fetch order.
struct RuleClient {
  using Rules = std::vector<RuleMirror>;

  // Every rule.
  std::function<Effect<Rules>()> all;
  // Adds a default rule: "Fixed position" on a 1 × 1 grid with its cell
  // selected. Emits every rule.
  std::function<Effect<Rules>()> add;
  // Gives the application a rule with these grid fields, shared with every
  // application whose rule has the same grid, and records its flags. Emits
  // every rule.
  std::function<Effect<Rules>(std::int32_t mode, std::int32_t column, std::int32_t row,
                              std::int64_t value, bool deactivated, bool mainOnly,
                              std::string bundleID)>
      addRuleByBundleID;
  // Deletes the rule, if it still exists. Emits every rule.
  std::function<Effect<Rules>(RuleMirror rule)> remove;
  // Each sets one field of the rule and emits the rule as it now stands;
  // nothing is emitted when `id` names no rule.
  std::function<Effect<RuleMirror>(RecordId id, std::int32_t mode)> updateMode;
  std::function<Effect<RuleMirror>(RecordId id, std::int32_t row)> updateRow;
  std::function<Effect<RuleMirror>(RecordId id, std::int32_t column)> updateColumn;
  std::function<Effect<RuleMirror>(RecordId id, std::int64_t value)> updateValue;
  std::function<Effect<RuleMirror>(RecordId id, std::string monitors)> updateMonitors;

  static RuleClient live(CoreDataUtils& data);
};

}  // namespace tilora
