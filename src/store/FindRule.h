#pragma once

#include <optional>

#include "store/ObjectStore.h"

namespace tilora {

// The identifier of the stored rule that `id` names, taken from the rule
// table; none when no rule has it (deleted meanwhile, or not a rule at all).
std::optional<RecordId> findRule(const ObjectStore& store, const RecordId& id);

}  // namespace tilora
