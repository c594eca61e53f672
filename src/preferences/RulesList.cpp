/*
 * Turns the store's rule editor states into rows for the Rules pane, and decides which rule to
 * select after a rule is added or removed. The functions share no state: each reads only its
 * arguments.
 */
#include "preferences/RulesList.h"

#include <algorithm>

#include "layout/RuleCells.h"

namespace tilora {

std::string_view ruleSymbol(std::int32_t mode) {
  switch (mode) {
    case kFixedPositionMode:
      return "rectangle.inset.topleft.fill";
    case kArrangedMode:
      return "rectangle.split.3x1.fill";
    case kAutoFullscreenMode:
      return "rectangle.inset.fill";
    default:
      return "Unknown";
  }
}

// A rule whose top-left cell of an 8 x 8 grid is chosen has a negative value:
// only 0 means no cell.
std::vector<RuleRow> ruleRows(const PreferenceState& state) {
  std::vector<RuleRow> rows;
  rows.reserve(state.rulesDetail.size());
  for (const RuleDetailState& detail : state.rulesDetail) {
    const RuleMirror& rule = detail.rule;
    // Rows follow the order of rulesDetail, so a row's index matches its editor state. faded is
    // true only when value is exactly 0.
    rows.push_back({.rule = rule.id,
                    .detail = detail.id,
                    .description = ruleDescription(rule),
                    .symbol = ruleSymbol(rule.mode),
                    .faded = rule.value == 0});
  }
  return rows;
}

std::optional<RecordId> selectionAfterAdding(const std::vector<RuleMirror>& rules) {
  if (rules.empty()) return std::nullopt;
  return rules.back().id;
}

std::optional<RuleRemoval> ruleRemoval(const std::vector<RuleMirror>& rules,
                                       const std::optional<RecordId>& selection) {
  if (!selection) return std::nullopt;
  const auto found = std::ranges::find(rules, *selection, &RuleMirror::id);
  if (found == rules.end()) return std::nullopt;
  RuleRemoval removal{.rule = *found};
  // The neighbour after the removed rule is preferred. For rules a, b, c: removing b selects c,
  // removing c selects b, and removing the only rule leaves next empty.
  if (std::next(found) != rules.end()) {
    removal.next = std::next(found)->id;
  } else if (found != rules.begin()) {
    removal.next = std::prev(found)->id;
  }
  return removal;
}

}  // namespace tilora
