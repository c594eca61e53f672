#pragma once

#include <optional>

#include "store/ObjectStore.h"
#include "store/RuleMirror.h"

namespace tilora {

// A live handle on a stored rule: it always reads the rule's current fields.
// Two handles are equal when they name the same rule record.
class RuleHandle {
 public:
  RuleHandle(RecordId id, const ObjectStore& store) : id_(id), store_(&store) {}

  const RecordId& id() const { return id_; }

  // The rule as it stands now; none once it has been deleted.
  std::optional<RuleMirror> current() const {
    const Rule* rule = store_->find<Rule>(id_);
    if (!rule) return std::nullopt;
    return RuleMirror::from(id_, *rule);
  }

  bool operator==(const RuleHandle& other) const { return id_ == other.id_; }

 private:
  RecordId id_;
  const ObjectStore* store_;
};

}  // namespace tilora
