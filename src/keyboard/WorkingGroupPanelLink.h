#pragma once

#include <optional>

namespace tilora {

// What the keyboard needs of the working-group panel's owner.
class WorkingGroupPanelLink {
 public:
  virtual ~WorkingGroupPanelLink() = default;

  // Any thread (the key tap reads it): the panel is on screen.
  // Implementations keep it in an atomic.
  virtual bool isShow() const = 0;
  // Main thread: the group the panel shows alone, if it shows one group only.
  virtual std::optional<int> singleGroupIndex() const = 0;

  // The rest run on the main thread.
  // Shows every group, or one group only; `group` none is the front-most
  // application's windows.
  virtual void showPanel(bool singleGroup, std::optional<int> group) = 0;
  virtual void hidePanel() = 0;
  virtual void raiseSelectedWindow() = 0;
  virtual void increaseGroupIndex() = 0;
  virtual void reduceGroupIndex() = 0;
  virtual void increaseWindowIndex() = 0;
  virtual void reduceWindowIndex() = 0;
};

// Until the working group exists: never shown, every request ignored.
class NoWorkingGroupPanel : public WorkingGroupPanelLink {
 public:
  bool isShow() const override { return false; }
  std::optional<int> singleGroupIndex() const override { return std::nullopt; }
  void showPanel(bool, std::optional<int>) override {}
  void hidePanel() override {}
  void raiseSelectedWindow() override {}
  void increaseGroupIndex() override {}
  void reduceGroupIndex() override {}
  void increaseWindowIndex() override {}
  void reduceWindowIndex() override {}
};

}  // namespace tilora
