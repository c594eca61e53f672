/*
 * Searches the stored rules for one whose id equals `id` and returns that stored id, or none.
 */
#include "store/FindRule.h"

#include <algorithm>

namespace tilora {

std::optional<RecordId> findRule(const ObjectStore& store, const RecordId& id) {
  const auto& rules = store.fetchAll<Rule>();
  auto found = std::ranges::find(rules, id, &StoredRecord<Rule>::id);
  if (found == rules.end()) return std::nullopt;
  return found->id;
}

}  // namespace tilora
