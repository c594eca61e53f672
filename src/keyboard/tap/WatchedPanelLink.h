#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "keyboard/WorkingGroupPanelLink.h"

namespace tilora {

// The working-group panel as the key tap drives it: every request goes on to
// the panel, and after each showing or hiding `shownOrHidden` runs.
class WatchedPanelLink : public WorkingGroupPanelLink {
 public:
  WatchedPanelLink(WorkingGroupPanelLink& panel, std::function<void()> shownOrHidden)
      : panel_(panel), shownOrHidden_(std::move(shownOrHidden)) {}

  bool isShow() const override { return panel_.isShow(); }
  std::optional<int> singleGroupIndex() const override { return panel_.singleGroupIndex(); }
  void showPanel(bool singleGroup, std::optional<int> group) override;
  void hidePanel() override;
  void raiseSelectedWindow() override { panel_.raiseSelectedWindow(); }
  void increaseGroupIndex() override { panel_.increaseGroupIndex(); }
  void reduceGroupIndex() override { panel_.reduceGroupIndex(); }
  void increaseWindowIndex() override { panel_.increaseWindowIndex(); }
  void reduceWindowIndex() override { panel_.reduceWindowIndex(); }

 private:
  WorkingGroupPanelLink& panel_;
  std::function<void()> shownOrHidden_;
};

}  // namespace tilora
