#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Uuid.h"
#include "preferences/PreferenceState.h"
#include "store/RecordId.h"
#include "store/RuleMirror.h"

namespace tilora {

// One row of the Rules pane: the rule it selects, the editor state it opens,
// its description and symbol, and whether it is drawn faded (no cell chosen).
struct RuleRow {
  RecordId rule;
  Uuid detail;
  std::string description;
  std::string_view symbol;
  bool faded = false;

  bool operator==(const RuleRow&) const = default;
};

// The symbol beside a rule of this mode in the Rules pane.
std::string_view ruleSymbol(std::int32_t mode);

// One row per editor state of the store, in order.
std::vector<RuleRow> ruleRows(const PreferenceState& state);

// The rule to select once a rule was added: the last one, which is the new
// one; none when there are no rules.
std::optional<RecordId> selectionAfterAdding(const std::vector<RuleMirror>& rules);

// What removing the selected rule does: the rule to remove, and the rule to
// select once it is gone: the one after it, else the one before it, else none.
struct RuleRemoval {
  RuleMirror rule;
  std::optional<RecordId> next;

  bool operator==(const RuleRemoval&) const = default;
};

// None when no rule is selected or the selected one is not among `rules`.
std::optional<RuleRemoval> ruleRemoval(const std::vector<RuleMirror>& rules,
                                       const std::optional<RecordId>& selection);

}  // namespace tilora
