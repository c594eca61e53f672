#pragma once

#include <cstdint>
#include <optional>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"

namespace tilora {

// What layout mode needs of the working-group store: which group a window is
// filed in, and moving it into a group or out of every group. Main thread only.
class WorkingGroupMembership {
 public:
  virtual ~WorkingGroupMembership() = default;

  // The group the window is filed in (numbered from 0); none when it is in none.
  virtual std::optional<std::int32_t> groupIndexOf(const Uuid& identity) const = 0;
  virtual void addToGroup(const WindowRef& window, std::int32_t group) = 0;
  virtual void removeFromGroup(const Uuid& identity) = 0;
};

}  // namespace tilora
