#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/tutorial/TutorialReducer.h"
#include "app/tutorial/TutorialSteps.h"
#include "app/tutorial/TutorialView.h"
#include "arch/Cancellable.h"
#include "arch/ReleaseLater.h"
#include "arch/Scheduler.h"
#include "keyboard/HotkeyRecordingLink.h"
#include "keyboard/TutorialLink.h"
#include "platform/KeyTable.h"
#include "platform/Screens.h"
#include "store/KeyChord.h"
#include "store/Settings.h"

namespace tilora {

// The interactive tutorial: a window over the main screen that teaches layout
// mode, then the working group, one key at a time, on a demonstration desktop
// of its own. Nothing real moves. The key tap hands it every key while a
// lesson runs (`isTakingKeys`); the shortcut store hands it the layout hotkey
// while its window is open. Every send to its store is queued on the main
// queue. Created once; shows nothing until asked. Main thread, except
// `isTakingKeys`.
class TutorialManager : public TutorialLink {
 public:
  static constexpr double kFrontmostDelay = 0.3;

  struct Links {
    Scheduler& mainQueue;
    ScreenServices& screens;
    Settings& settings;
    const KeyTable& keyTable;
    // The layout hotkey as stored now; none when there is none.
    std::function<std::optional<KeyChord>()> layoutChord;
    // Stores a layout hotkey recorded on the welcome screen.
    std::function<void(std::optional<KeyChord>)> recordLayoutChord;
    // Recording lets go of the program's hotkeys meanwhile.
    HotkeyRecordingLink* recording = nullptr;
    // Whether the tutorial takes the keys changed (the window opened or
    // closed, a lesson began or ended): the keyboard grab follows.
    std::function<void()> keyboardCaptureChanged;
    TutorialView::Factory makeWindow;
  };

  explicit TutorialManager(Links links);
  ~TutorialManager() override;
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;

  // Opens the window over the main screen, or raises the open one.
  void showTutorial();
  // Closes the window; the lesson's state stays for the next showTutorial.
  void closeTutorial();

  // TutorialLink.
  bool isWindowOpen() const override { return view_ != nullptr; }
  bool isTakingKeys() const override { return takingKeys_.load(); }
  void layoutHotkeyPressed() override { beginLayoutLesson(); }
  void tutorialKeyDown(GuideKeyCode key, std::uint64_t flags) override;

  void beginLayoutLesson();
  bool isStart() const { return isStart_; }
  std::size_t stepIndex() const { return stepIndex_; }
  std::size_t groupStepIndex() const { return groupStepIndex_; }
  const TutorialState& state() const { return store_.state(); }

  // Where the window goes: the main screen's visible frame (root-window
  // pixels), or 0,0 1024×720 without a main screen.
  static Rect windowFrame(const std::optional<NativeScreen>& mainScreen);

 private:
  void createWindow();
  // Reads the working-group modifier now, builds both lessons with it and
  // returns the chord the window shows for it.
  KeyChord readGroupModifier();
  void windowClosed();
  void layoutKeyDown(GuideKeyCode key, std::uint64_t flags);
  void groupKeyDown(GuideKeyCode key, std::uint64_t flags);
  void endLayoutLesson();
  void beginGroupLesson();
  void finishTutorial();
  void restart();
  void setStart(bool start);
  // Moves the layout lesson's position; the view follows when the layers do.
  void setStepIndex(std::size_t index);
  void updateTakingKeys();
  // Queues `action` on the main queue.
  void post(TutorialAction action);
  // Runs `task` on the main queue `seconds` from now, unless this manager is
  // gone by then.
  void schedule(double seconds, Scheduler::Task task);
  void render();

  Links links_;
  TutorialStore store_;
  std::optional<KeyChord> keyCombo_;
  bool isStart_ = false;
  std::atomic<bool> takingKeys_{false};
  std::size_t stepIndex_ = 0;
  std::vector<TutorialStep> steps_;
  std::vector<std::vector<DemoWindow>> windows_;
  std::size_t groupStepIndex_ = 0;
  std::vector<TutorialGroupStep> groups_;
  std::unique_ptr<TutorialView> view_;
  ReleaseLater<std::unique_ptr<TutorialView>> closing_{links_.mainQueue};
  Cancellable observation_;
  std::vector<Cancellable> pending_;
};

}  // namespace tilora
