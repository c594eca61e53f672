#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "arch/Cancellable.h"
#include "arch/Scheduler.h"
#include "keyboard/GuideKeyCode.h"
#include "keyboard/TutorialLink.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "keyboard/tap/KeyTapLogic.h"
#include "keyboard/tap/WorkingGroupKeyHandler.h"
#include "platform/KeyEvents.h"

namespace tilora {

// The system-wide key tap: runs the decision on the tap's thread for every key
// event and queues the work it asks for on the main queue, where layout-mode
// keys go to `guideTrigger`, working-group keys to the panel and, while the
// tutorial runs, every key to the tutorial. The work runs in the order of the
// events, each piece on a main-queue turn after what the one before queued
// there: a quick Alt+Tab's release comes after the panel's opening selection.
class KeyTap {
 public:
  struct Links {
    KeyEventTap& keyboard;
    WorkingGroupPanelLink& panel;
    TutorialLink& tutorial;
    // Main thread: a layout-mode key with the event's modifier flags.
    std::function<void(GuideKeyCode, std::uint64_t)> guideTrigger;
  };

  // Seconds between attempts to create the tap.
  static constexpr double kRetryDelay = 3.0;

  KeyTap(Links links, WorkingGroupMasks masks, bool workingGroupEnabled, Scheduler& scheduler);
  KeyTap(const KeyTap&) = delete;
  KeyTap& operator=(const KeyTap&) = delete;

  // Main thread. Creates the tap unless one runs; while it cannot be created
  // (no trust yet) tries again every `kRetryDelay` seconds.
  void start();
  bool isRunning() const { return running_; }

  // Tap thread: the verdict on one event, its work queued on the main queue.
  TapVerdict handle(const KeyEvent& event);

  KeyTapLogic& logic() { return logic_; }
  const KeyTapLogic& logic() const { return logic_; }

 private:
  void queue(const KeyTapDecision& decision, const KeyEvent& event);
  // Any thread: `work` joins the line of work on the main queue.
  void enqueue(std::function<void()> work);
  // Main thread: runs the first piece of work and lines up the next behind
  // whatever it queued.
  void runNextWork();
  void releaseWorkingGroup();
  void tutorialKey(const KeyEvent& event);
  void workingGroupKey(const KeyEvent& event, WorkingGroupKeysDown keysDown);
  void guideKey(const KeyEvent& event);

  Links links_;
  Scheduler& scheduler_;
  KeyTapLogic logic_;
  WorkingGroupKeyHandler workingGroupKeys_;
  bool running_ = false;
  std::optional<Cancellable> pendingRetry_;
  // Work not yet done, the one running first; written by the tap's thread and
  // the main thread.
  std::mutex workMutex_;
  std::deque<std::function<void()>> work_;
};

}  // namespace tilora
