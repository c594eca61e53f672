#pragma once

#include <cstdint>
#include <optional>

#include "platform/Uuid.h"
#include "platform/WindowObservation.h"

namespace tilora {

// The working-group store's side of window events.
class WorkingGroupLink {
 public:
  virtual ~WorkingGroupLink() = default;

  virtual void windowCreated(const WindowRef& window) = 0;
  virtual void windowDestory(const Uuid& identity) = 0;
  virtual void windowTitleChanged(const WindowRef& window) = 0;
  virtual void resortWorkingGroupWindows() = 0;
  // The group the window is filed in, if any.
  virtual std::optional<std::int32_t> groupIndexOf(const Uuid& identity) const = 0;
};

// The layout guide's side of window events: the front-most window and the
// group it is in.
class GuideGroupLink {
 public:
  virtual ~GuideGroupLink() = default;

  virtual void updateWorkingGroupIndex(std::optional<std::int32_t> group) = 0;
  // Another window came to the front: the guide names its application.
  virtual void frontmostWindowChanged(const WindowRef& window) = 0;
};

}  // namespace tilora
