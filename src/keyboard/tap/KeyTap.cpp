/*
 * Bridges the tap thread and the main queue. `handle` asks `KeyTapLogic` for an immediate verdict
 * and turns the decision's work bits into closures in a mutex-guarded line, and `runNextWork`
 * drains that line one piece per main-queue turn. `start` keeps retrying tap creation through the
 * scheduler.
 */
#include "keyboard/tap/KeyTap.h"

#include <utility>

namespace tilora {

KeyTap::KeyTap(Links links, WorkingGroupMasks masks, bool workingGroupEnabled, Scheduler& scheduler)
    : links_(std::move(links)),
      scheduler_(scheduler),
      logic_(links_.panel, links_.tutorial, masks, workingGroupEnabled),
      workingGroupKeys_(links_.panel, links_.keyboard) {}

void KeyTap::start() {
  if (running_) return;
  // Any retry still pending is cancelled and forgotten, so the only retry left is the one posted
  // below, if any.
  if (pendingRetry_) pendingRetry_->cancel();
  pendingRetry_.reset();
  running_ = links_.keyboard.start([this](const KeyEvent& event) { return handle(event); });
  if (!running_) pendingRetry_ = scheduler_.postAfter(kRetryDelay, [this] { start(); });
}

TapVerdict KeyTap::handle(const KeyEvent& event) {
  const KeyTapDecision decision = logic_.decide(event);
  if (decision.work != KeyTapWork::none) queue(decision, event);
  return decision.verdict;
}

void KeyTap::queue(const KeyTapDecision& decision, const KeyEvent& event) {
  // The order of these checks sets the order of the work, so a release is queued ahead of any key
  // work from the same event.
  if (decision.has(KeyTapWork::releaseWorkingGroup)) {
    enqueue([this] { releaseWorkingGroup(); });
  }
  if (decision.has(KeyTapWork::tutorialKey)) {
    enqueue([this, event] { tutorialKey(event); });
  }
  if (decision.has(KeyTapWork::workingGroupKey)) {
    enqueue([this, event, keysDown = decision.keysDown] { workingGroupKey(event, keysDown); });
  }
  if (decision.has(KeyTapWork::guideKey)) {
    enqueue([this, event] { guideKey(event); });
  }
}

void KeyTap::enqueue(std::function<void()> work) {
  bool lineWasEmpty = false;
  {
    std::lock_guard lock(workMutex_);
    lineWasEmpty = work_.empty();
    work_.push_back(std::move(work));
  }
  // Only a push onto an empty line posts a turn; otherwise a `runNextWork` turn is already posted
  // or running and will post the next one.
  if (lineWasEmpty) scheduler_.post([this] { runNextWork(); });
}

void KeyTap::runNextWork() {
  std::function<void()> work;
  {
    std::lock_guard lock(workMutex_);
    // The piece stays at the front while it runs, so `enqueue` sees a non-empty line and posts no
    // second runner.
    work = work_.front();
  }
  work();
  bool more = false;
  {
    std::lock_guard lock(workMutex_);
    work_.pop_front();
    more = !work_.empty();
  }
  // The next piece gets a fresh turn, queued behind anything the piece just run posted itself.
  if (more) scheduler_.post([this] { runNextWork(); });
}

void KeyTap::releaseWorkingGroup() {
  if (!links_.panel.isShow()) return;
  links_.panel.hidePanel();
  links_.panel.raiseSelectedWindow();
}

// A key that is none of the tutorial's is dropped.
void KeyTap::tutorialKey(const KeyEvent& event) {
  if (auto key = guideKeyCode(event.keyCode)) links_.tutorial.tutorialKeyDown(*key, event.flags);
}

void KeyTap::workingGroupKey(const KeyEvent& event, WorkingGroupKeysDown keysDown) {
  if (auto key = guideKeyCode(event.keyCode)) workingGroupKeys_.handle(*key, keysDown);
}

// A key that is none of layout mode's was swallowed and does nothing.
void KeyTap::guideKey(const KeyEvent& event) {
  if (auto key = guideKeyCode(event.keyCode)) links_.guideTrigger(*key, event.flags);
}

}  // namespace tilora
