#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/StatusItem.h"
#include "keyboard/WorkingGroupLink.h"
#include "keyboard/layoutmode/LayoutGuideView.h"
#include "platform/KeyTable.h"
#include "preferences/PreferenceWindowView.h"
#include "workinggroup/WorkingGroupPanelView.h"

namespace tilora::testing {

// A layout guide window that draws nothing.
class BlankGuideView : public LayoutGuideView {
 public:
  void setFrame(Rect) override {}
  void bringToFront() override {}
  void stateChanged(const LayoutGuideState&) override {}
  void hide() override {}
};

// A working-group panel that draws nothing.
class BlankPanelView : public WorkingGroupPanelView {
 public:
  static std::unique_ptr<WorkingGroupPanelView> make(Rect, Links) {
    return std::make_unique<BlankPanelView>();
  }

  void setFrame(Rect frame) override { width_ = frame.width; }
  double contentWidth() const override { return width_; }
  void show() override {}
  void hide() override {}
  void fadeIn(double) override {}
  void activateApplication() override {}
  void stateChanged(const WorkingGroupState&) override {}

 private:
  double width_ = 0;
};

// A tray icon nobody sees.
class BlankStatusItem : public StatusItem {
 public:
  void setVisible(bool) override {}
  void showMessage(const std::string&, const std::string&) override {}
};

// A preference window that draws nothing.
class BlankPreferenceWindow : public PreferenceWindowView {
 public:
  void show() override {}
  void select(PreferenceType) override {}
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
