#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "keyboard/TutorialLink.h"

namespace tilora {

// A tutorial that takes keys while told to and records the keys it received;
// it ignores the layout hotkey.
class RecordingTutorial : public TutorialLink {
 public:
  bool isWindowOpen() const override { return taking_.load(); }
  bool isTakingKeys() const override { return taking_.load(); }
  void layoutHotkeyPressed() override {}
  void tutorialKeyDown(GuideKeyCode key, std::uint64_t flags) override {
    keys_.emplace_back(key, flags);
  }

  void setTakingKeys(bool taking) { taking_.store(taking); }
  const std::vector<std::pair<GuideKeyCode, std::uint64_t>>& keys() const { return keys_; }

 private:
  std::atomic<bool> taking_{false};
  std::vector<std::pair<GuideKeyCode, std::uint64_t>> keys_;
};

}  // namespace tilora
