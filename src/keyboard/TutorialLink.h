#pragma once

#include <cstdint>

#include "keyboard/GuideKeyCode.h"

namespace tilora {

// What the keyboard needs of the interactive tutorial.
class TutorialLink {
 public:
  virtual ~TutorialLink() = default;

  // Main thread: the tutorial window is open.
  virtual bool isWindowOpen() const = 0;
  // Any thread (the key tap reads it): the window is open and the tutorial has
  // started, so it takes every key. Implementations keep it in an atomic.
  virtual bool isTakingKeys() const = 0;
  // Main thread: the layout hotkey was pressed while the window is open.
  virtual void layoutHotkeyPressed() = 0;
  // Main thread: a key pressed while the tutorial takes keys.
  virtual void tutorialKeyDown(GuideKeyCode key, std::uint64_t flags) = 0;
};

// Until the tutorial exists: never open, never taking keys.
class NoTutorial : public TutorialLink {
 public:
  bool isWindowOpen() const override { return false; }
  bool isTakingKeys() const override { return false; }
  void layoutHotkeyPressed() override {}
  void tutorialKeyDown(GuideKeyCode, std::uint64_t) override {}
};

}  // namespace tilora
