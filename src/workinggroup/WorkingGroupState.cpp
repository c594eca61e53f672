#include "workinggroup/WorkingGroupState.h"

#include <algorithm>

namespace tilora {

WorkingGroupState WorkingGroupState::initial(std::int64_t userGroupMaxCount) {
  WorkingGroupState state;
  // A hand-edited settings file must not leave the store with no group or with
  // more groups than exist.
  state.userMaxGroupNum =
      static_cast<int>(std::clamp<std::int64_t>(userGroupMaxCount, 1, maxGroupCount - 1));
  return state;
}

}  // namespace tilora
