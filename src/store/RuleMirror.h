#pragma once

#include <cstdint>
#include <string>

#include "store/Entities.h"

namespace tilora {

// A value copy of a stored rule.
struct RuleMirror {
  RecordId id;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int32_t mode = 0;
  std::int64_t value = 0;
  std::string monitors;  // empty when the rule names no screen

  static RuleMirror from(const RecordId& id, const Rule& rule) {
    return {id, rule.column, rule.row, rule.mode, rule.value, rule.monitors.value_or("")};
  }

  bool operator==(const RuleMirror&) const = default;
};

}  // namespace tilora
