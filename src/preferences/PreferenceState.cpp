#include "preferences/PreferenceState.h"

#include <algorithm>

namespace tilora {

// A linear search by id; the pointer lasts until rulesDetail next changes.
RuleDetailState* PreferenceState::ruleDetail(const Uuid& detailId) {
  auto found = std::ranges::find(rulesDetail, detailId, &RuleDetailState::id);
  return found == rulesDetail.end() ? nullptr : &*found;
}

}  // namespace tilora
