#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Uuid.h"
#include "store/WorkingGroupWindowMirror.h"

namespace tilora {

// What the working group knows: which live windows sit in which group, which
// stored record each of them is bound to, and the switching panel's selection
// and mode.
struct WorkingGroupState {
  // Ten numbered groups and the trailing group after them.
  static constexpr int maxGroupCount = 11;
  // Numbered groups the user works with when nothing is stored.
  static constexpr int defaultUserMaxGroupNum = 3;

  Uuid id = Uuid::random();
  // Window identities per group, in display order. After start-up: entries 0
  // to 9 are the numbered groups, the last entry is the trailing group, which
  // `sortGroups` rebuilds from the others and the known windows.
  std::vector<std::vector<Uuid>> groups;
  // The selection on the panel: a position in `groups` and one in that group.
  int selectedGroupIndex = 0;
  int selectedWindowIndex = 0;
  // Every stored record, as last reported by the records client.
  std::vector<WorkingGroupWindowMirror> workingGroupWindows;
  // Window identity → the stored record the live window is bound to.
  std::unordered_map<Uuid, WorkingGroupWindowMirror> usedWorkingGroupWindows;
  // Sideways shift of the selected group's row on the panel (zero or negative).
  double groupLeadingPadding = 0;
  // Width of the main screen when the panel last opened.
  double screenWidth = 0;
  // The window tile under the pointer.
  std::optional<Uuid> hovingWindowID;
  // A tile under the pointer before the mouse has moved; selected once it does.
  std::optional<Uuid> hovingWindowIDWithDeactive;
  // The panel shows one group only (the trailing one).
  bool singleGroup = true;
  // Bundle identifier of the front-most application when the panel opened.
  std::optional<std::string> frontmostAppID;
  // The group shown alone when the panel opened for a specific group.
  std::optional<int> singleGroupIndex;
  // Numbered groups in use, 1 to 10.
  int userMaxGroupNum = defaultUserMaxGroupNum;

  // The state at start-up, with the stored group count ("userGroupMaxCount").
  static WorkingGroupState initial(std::int64_t userGroupMaxCount);

  bool operator==(const WorkingGroupState&) const = default;
};

}  // namespace tilora
