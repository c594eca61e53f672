#pragma once

#include <cstdint>
#include <string>

#include "store/Entities.h"

namespace tilora {

// A value copy of a window's working-group record.
struct WorkingGroupWindowMirror {
  RecordId id;
  std::string bundleID;
  std::int32_t groupIndex = 0;
  std::string title;

  static WorkingGroupWindowMirror from(const RecordId& id, const WorkingGroupWindow& window) {
    return {id, window.bundleID.value_or(""), window.groupIndex, window.title.value_or("")};
  }

  bool operator==(const WorkingGroupWindowMirror&) const = default;
};

}  // namespace tilora
