#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/WorkingGroupLink.h"
#include "keyboard/layoutmode/LayoutGuideView.h"
#include "platform/KeyTable.h"

namespace tilora::testing {

// A layout guide window that draws nothing.
class BlankGuideView : public LayoutGuideView {
 public:
  void setFrame(Rect) override {}
  void bringToFront() override {}
  void stateChanged(const LayoutGuideState&) override {}
  void hide() override {}
};

// A key table that knows no names: no hotkey is stored here.
class NoKeyNames : public KeyTable {
 public:
  std::optional<std::uint16_t> keyCodeForName(std::string_view) const override {
    return std::nullopt;
  }
  std::optional<std::string> nameForKeyCode(std::uint16_t) const override { return std::nullopt; }
  std::vector<std::string> names() const override { return {}; }
};

// A working group that files no window.
class NoWorkingGroup : public WorkingGroupLink {
 public:
  void windowCreated(const WindowRef&) override {}
  void windowDestory(const Uuid&) override {}
  void windowTitleChanged(const WindowRef&) override {}
  void resortWorkingGroupWindows() override {}
  std::optional<std::int32_t> groupIndexOf(const Uuid&) const override { return std::nullopt; }
};

// A layout guide that does not show the front-most window or its group.
class IgnoredGuideGroup : public GuideGroupLink {
 public:
  void updateWorkingGroupIndex(std::optional<std::int32_t>) override {}
  void frontmostWindowChanged(const WindowRef&) override {}
};

}  // namespace tilora::testing
