#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"
#include "store/WorkingGroupWindowMirror.h"

namespace tilora {

// What the working group store is told. Windows compare by handle: two
// actions about the same window hold the same pointer.
namespace WorkingGroupActions {

// Moves the window into a numbered group and records it there.
struct AddToGroup {
  WindowRef window;
  int group = 0;
  bool operator==(const AddToGroup&) const = default;
};

// Takes the window out of every numbered group and forgets its record.
struct RemoveFromGroup {
  Uuid identity;
  bool operator==(const RemoveFromGroup&) const = default;
};

struct WindowCreated {
  WindowRef window;
  bool operator==(const WindowCreated&) const = default;
};

struct WindowTitleChanged {
  WindowRef window;
  bool operator==(const WindowTitleChanged&) const = default;
};

struct WindowDestory {
  Uuid identity;
  bool operator==(const WindowDestory&) const = default;
};

// The pointer is over this window's tile on the panel, or over none.
struct WindowHoving {
  std::optional<Uuid> identity;
  bool operator==(const WindowHoving&) const = default;
};

// A window tile was clicked: hide the panel and raise the window.
struct FrontmostWindow {
  Uuid identity;
  bool operator==(const FrontmostWindow&) const = default;
};

// The panel opens: every group, the front-most application's windows
// (`singleGroup`, no group), or one group.
struct ShowWorkingGroupWindows {
  bool singleGroup = false;
  std::optional<int> group;
  bool operator==(const ShowWorkingGroupWindows&) const = default;
};

struct AddWorkingGroupWindow {
  WindowRef window;
  std::int32_t groupIndex = 0;
  bool operator==(const AddWorkingGroupWindow&) const = default;
};

struct RemoveWorkingGroupWindow {
  WorkingGroupWindowMirror mirror;
  bool operator==(const RemoveWorkingGroupWindow&) const = default;
};

struct UpdateWorkingGroupWindow {
  WorkingGroupWindowMirror mirror;
  bool operator==(const UpdateWorkingGroupWindow&) const = default;
};

// Every stored record, after a change or a load.
struct WorkingGroupWindowsResponse {
  std::vector<WorkingGroupWindowMirror> windows;
  bool operator==(const WorkingGroupWindowsResponse&) const = default;
};

// The user chose how many numbered groups to work with (1 to 10).
struct UpdateUserMaxGroupNum {
  int count = 0;
  bool operator==(const UpdateUserMaxGroupNum&) const = default;
};

struct IncreaseGroupIndex {
  bool operator==(const IncreaseGroupIndex&) const = default;
};

struct ReduceGroupIndex {
  bool operator==(const ReduceGroupIndex&) const = default;
};

struct IncreaseWindowIndex {
  bool operator==(const IncreaseWindowIndex&) const = default;
};

struct ReduceWindowIndex {
  bool operator==(const ReduceWindowIndex&) const = default;
};

// The first mouse movement since the panel opened.
struct MouseMoved {
  bool operator==(const MouseMoved&) const = default;
};

// Start-up: make room for every group and load the stored records.
struct AllWorkingGroupWindows {
  bool operator==(const AllWorkingGroupWindows&) const = default;
};

// The recently activated windows changed.
struct ResortWorkingGroupWindows {
  bool operator==(const ResortWorkingGroupWindows&) const = default;
};

}  // namespace WorkingGroupActions

using WorkingGroupAction = std::variant<
    WorkingGroupActions::AddToGroup, WorkingGroupActions::RemoveFromGroup,
    WorkingGroupActions::WindowCreated, WorkingGroupActions::WindowTitleChanged,
    WorkingGroupActions::WindowDestory, WorkingGroupActions::WindowHoving,
    WorkingGroupActions::FrontmostWindow, WorkingGroupActions::ShowWorkingGroupWindows,
    WorkingGroupActions::AddWorkingGroupWindow, WorkingGroupActions::RemoveWorkingGroupWindow,
    WorkingGroupActions::UpdateWorkingGroupWindow, WorkingGroupActions::WorkingGroupWindowsResponse,
    WorkingGroupActions::UpdateUserMaxGroupNum, WorkingGroupActions::IncreaseGroupIndex,
    WorkingGroupActions::ReduceGroupIndex, WorkingGroupActions::IncreaseWindowIndex,
    WorkingGroupActions::ReduceWindowIndex, WorkingGroupActions::MouseMoved,
    WorkingGroupActions::AllWorkingGroupWindows, WorkingGroupActions::ResortWorkingGroupWindows>;

}  // namespace tilora
