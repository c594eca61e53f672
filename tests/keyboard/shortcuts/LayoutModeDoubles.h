/*
 * Test doubles for layout mode that do no real work and record what they are told. The recording
 * guide view writes every frame, state change, show and hide into a GuideWindowLog it shares with
 * the test, so the fixture can inspect each guide window the manager created. The in-memory
 * working group answers membership lookups from one map and edits that same map on window events.
 * The tutorial's open window is a flag the test sets, and the key table maps five fixed names to
 * codes.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupLink.h"
#include "keyboard/WorkingGroupMembership.h"
#include "keyboard/layoutmode/LayoutGuideView.h"
#include "platform/KeyTable.h"

namespace tilora::testing {

// What one guide window went through, and what a person can do on it.
struct GuideWindowLog {
  Rect frame;
  Rect maskRect;
  std::optional<std::int32_t> workingGroupIndex;
  std::optional<AppInfo> quickConfigApp;
  bool blocked = false;
  // Counts every bringToFront call, so one guide window shown twice reads 2, as the store test
  // expects after two ShowGuide actions.
  int timesBroughtToFront = 0;
  // True after bringToFront and false after hide; the fixture's guideIsUp reads it to tell whether
  // this window is on screen.
  bool shown = false;
  LayoutGuideView::Intents intents;
};

// A guide window that draws nothing and writes down what it was asked to do.
class RecordingGuideView : public LayoutGuideView {
 public:
  // The fixture keeps the same pointer in guideWindows, so the record stays readable for as long
  // as the test needs it, whatever happens to the view.
  RecordingGuideView(std::shared_ptr<GuideWindowLog> log, LayoutGuideView::Intents intents)
      : log_(std::move(log)) {
    log_->intents = std::move(intents);
  }

  void setFrame(Rect frame) override { log_->frame = frame; }
  void bringToFront() override {
    ++log_->timesBroughtToFront;
    log_->shown = true;
  }
  // Each call overwrites the previous values, so the log holds only the latest guide state.
  void stateChanged(const LayoutGuideState& state) override {
    log_->maskRect = state.maskRect;
    log_->workingGroupIndex = state.workingGroupIndex;
    log_->quickConfigApp = state.quickConfigApp;
    log_->blocked = state.blocked;
  }
  void hide() override { log_->shown = false; }

 private:
  std::shared_ptr<GuideWindowLog> log_;
};

// Group membership in memory, for the window event dispatch and layout mode.
class InMemoryWorkingGroup : public WorkingGroupMembership, public WorkingGroupLink {
 public:
  // An identity that is not in the map gives no index, which the working-group tests read as
  // belonging to no group.
  std::optional<std::int32_t> groupIndexOf(const Uuid& identity) const override {
    const auto found = groups.find(identity);
    if (found == groups.end()) return std::nullopt;
    return found->second;
  }
  void addToGroup(const WindowRef& window, std::int32_t group) override {
    groups[window->identity()] = group;
  }
  void removeFromGroup(const Uuid& identity) override { groups.erase(identity); }

  void windowCreated(const WindowRef&) override {}
  // A destroyed window leaves its group, the same as removeFromGroup.
  void windowDestory(const Uuid& identity) override { groups.erase(identity); }
  void windowTitleChanged(const WindowRef&) override {}
  void resortWorkingGroupWindows() override {}

  std::map<Uuid, std::int32_t> groups;
};

// A tutorial whose window is open when the test says, counting layout-hotkey presses.
class LayoutHotkeyTutorial : public TutorialLink {
 public:
  bool isWindowOpen() const override { return windowOpen; }
  // Always false; in these tests only isWindowOpen changes the tutorial's effect.
  bool isTakingKeys() const override { return false; }
  void layoutHotkeyPressed() override { ++hotkeyPresses; }
  void tutorialKeyDown(GuideKeyCode, std::uint64_t) override {}

  bool windowOpen = false;
  int hotkeyPresses = 0;
};

// A few key names, each its own spelling.
class SmallKeyTable : public KeyTable {
 public:
  // Searches kKeys in order; the first pair with a matching name wins, and an unknown name gives
  // no code.
  std::optional<std::uint16_t> keyCodeForName(std::string_view name) const override {
    for (const auto& [code, known] : kKeys) {
      if (known == name) return code;
    }
    return std::nullopt;
  }
  std::optional<std::string> nameForKeyCode(std::uint16_t keyCode) const override {
    for (const auto& [code, known] : kKeys) {
      if (code == keyCode) return std::string(known);
    }
    return std::nullopt;
  }
  std::vector<std::string> names() const override {
    std::vector<std::string> all;
    for (const auto& key : kKeys) all.emplace_back(key.second);
    return all;
  }

 private:
  // The fixture records its layout chord as "l" and expects the registrar to see 37, and the store
  // test's other chord "m" becomes 46; both pairs come from this table.
  static constexpr std::pair<std::uint16_t, std::string_view> kKeys[] = {
      {0, "a"}, {37, "l"}, {46, "m"}, {123, "Left"}, {124, "Right"}};
};

}  // namespace tilora::testing
