#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/WorkingGroupPanelLink.h"

namespace tilora {

// A panel that records every request as text ("showPanel(single, 2)",
// "hidePanel", …) and follows show and hide: shown after `showPanel`, with the
// group it was asked for alone, hidden after `hidePanel`.
class RecordingWorkingGroupPanel : public WorkingGroupPanelLink {
 public:
  bool isShow() const override { return shown_.load(); }
  std::optional<int> singleGroupIndex() const override { return singleGroup_; }

  void showPanel(bool singleGroup, std::optional<int> group) override {
    std::string text = singleGroup ? "showPanel(single" : "showPanel(all";
    if (group) text += ", " + std::to_string(*group);
    calls_.push_back(text + ")");
    shown_.store(true);
    singleGroup_ = singleGroup ? group : std::nullopt;
  }
  void hidePanel() override {
    calls_.push_back("hidePanel");
    shown_.store(false);
    singleGroup_.reset();
  }
  void raiseSelectedWindow() override { calls_.push_back("raiseSelectedWindow"); }
  void increaseGroupIndex() override { calls_.push_back("increaseGroupIndex"); }
  void reduceGroupIndex() override { calls_.push_back("reduceGroupIndex"); }
  void increaseWindowIndex() override { calls_.push_back("increaseWindowIndex"); }
  void reduceWindowIndex() override { calls_.push_back("reduceWindowIndex"); }

  // Puts the panel on screen without recording a request.
  void setShown(bool shown, std::optional<int> singleGroup = std::nullopt) {
    shown_.store(shown);
    singleGroup_ = singleGroup;
  }
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

 private:
  std::atomic<bool> shown_{false};
  std::optional<int> singleGroup_;
  std::vector<std::string> calls_;
};

}  // namespace tilora
