/*
 * Runs the tutorial by matching keys from the key tap against two step tables. Each matched row
 * posts actions to the store, and every action the store handles redraws the view with layers
 * taken from the state and the layout position. Sends are queued through post and schedule and
 * tracked in pending_, so the destructor can cancel any that have not run. The layout position is
 * kept here, not in the store, so setStepIndex redraws by itself when the position changes the
 * layers. The view is made on the first show and handed to closing_ when closed, and takingKeys_
 * follows whether a view exists and a lesson runs.
 */
#include "app/tutorial/TutorialManager.h"

#include <utility>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

constexpr Rect kFrameWithoutMainScreen{0, 0, 1024, 720};

}  // namespace

TutorialManager::TutorialManager(Links links)
    : links_(std::move(links)),
      store_(TutorialState{}, reduceTutorial, TutorialEnvironment{}, links_.mainQueue),
      windows_(tutorialDemoWindows()) {
  // Fills steps_ and groups_ before any key can index them; the returned chord is not needed until
  // a window is made.
  readGroupModifier();
  observation_ = store_.observe([this](const TutorialAction&, const TutorialState&) { render(); });
}

TutorialManager::~TutorialManager() {
  observation_.cancel();
  // Each queued task holds a copy of its Cancellable and returns without running once it is
  // cancelled here.
  for (const auto& task : pending_) task.cancel();
  view_.reset();
  // Cleared last so that isTakingKeys, which may be read from another thread, reports false from
  // here on.
  takingKeys_.store(false);
}

Rect TutorialManager::windowFrame(const std::optional<NativeScreen>& mainScreen) {
  if (!mainScreen) return kFrameWithoutMainScreen;
  return mainScreen->visibleFrame;
}

void TutorialManager::showTutorial() {
  if (!view_) createWindow();
  if (view_) view_->show();
}

void TutorialManager::closeTutorial() {
  // The view may be asking from within itself: it goes the way of a window
  // the window manager closed.
  windowClosed();
}

void TutorialManager::createWindow() {
  // The stored hotkey is read again each time a window is made; when none is returned, the last
  // chord recorded here is kept.
  if (auto chord = links_.layoutChord ? links_.layoutChord() : std::nullopt) keyCombo_ = chord;
  // Without a main screen, the window falls back to the fixed 1024×720 frame.
  const Rect frame = windowFrame(links_.screens.mainScreen());
  TutorialView::Content content{
      .screen = {frame.width, frame.height},
      .windows = windows_,
      .keyCombo = keyCombo_,
      .groupKeyCombo = readGroupModifier(),
      .keyTable = &links_.keyTable,
      .recording = links_.recording,
  };
  TutorialView::Intents intents{
      .close = [this] { closeTutorial(); },
      .restart = [this] { restart(); },
      .layoutChordRecorded =
          [this](std::optional<KeyChord> chord) {
            // The chord is stored first, then kept here and passed to the open view, so the next
            // window made shows it too.
            if (links_.recordLayoutChord) links_.recordLayoutChord(chord);
            keyCombo_ = chord;
            if (view_) view_->setKeyCombo(std::move(chord));
          },
      .closed = [this] { windowClosed(); },
  };
  if (links_.makeWindow) view_ = links_.makeWindow(frame, std::move(content), std::move(intents));
  // With no factory, or a factory that returns nothing, view_ stays null and showTutorial shows
  // nothing.
  if (!view_) {
    debugLog("The tutorial window could not be made.");
    return;
  }
  // The state survives a close, so a reopened window is drawn where the lesson stood before it is
  // shown.
  render();
  updateTakingKeys();
}

KeyChord TutorialManager::readGroupModifier() {
  const bool super = links_.settings.workingGroupUseCommandTab();
  // Example: with the command-tab setting on, the Tab rows require TutorialFlags::command and the
  // window shows Tab with ClassicModifiers::command; otherwise both use option.
  const std::uint64_t flags = super ? TutorialFlags::command : TutorialFlags::option;
  const std::uint32_t mask = super ? ClassicModifiers::command : ClassicModifiers::option;
  steps_ = tutorialSteps(flags);
  groups_ = tutorialGroupSteps(flags);
  // When the key table cannot build the chord, a plain Tab chord with the same mask is shown.
  return KeyChord::withModifiers("Tab", mask, links_.keyTable)
      .value_or(KeyChord{.key = "Tab", .modifiers = mask});
}

void TutorialManager::windowClosed() {
  if (!view_) return;
  // The view is destroyed later by closing_, not inside the view callback that led here.
  closing_.release(std::move(view_));
  updateTakingKeys();
}

void TutorialManager::beginLayoutLesson() {
  // A second hotkey press while a lesson runs is ignored.
  if (isStart_) return;
  // On the finished screen the hotkey starts over: a lesson begun over the
  // finished state would miss its mock window.
  if (store_.state().endLayout && store_.state().endGroup) restart();
  setStart(true);
  post(TutorialActions::StartLayout{});
  // Row 0's texts are shown at once, and moving to row 1 makes the lesson wait for row 1's key.
  post(TutorialActions::UpdateText{steps_[stepIndex_].texts});
  setStepIndex(1);
}

void TutorialManager::tutorialKeyDown(GuideKeyCode key, std::uint64_t flags) {
  // A key queued before the lesson ended finds nothing to do.
  if (!isStart_) return;
  // Only the last row hands keys to the group lesson: with 19 rows, index 18 fails 18 + 1 < 19.
  if (stepIndex_ + 1 < steps_.size()) {
    layoutKeyDown(key, flags);
  } else {
    groupKeyDown(key, flags);
  }
}

void TutorialManager::layoutKeyDown(GuideKeyCode key, std::uint64_t flags) {
  const TutorialStep& row = steps_[stepIndex_];
  if (!tutorialKeyMatches(row.key, row.flags, key, flags)) return;
  post(TutorialActions::UpdateText{row.texts});
  post(TutorialActions::Resize{row.frame.x, row.frame.y, row.frame.width, row.frame.height});
  // The flags act on the row just reached. Enter at row 16 reaches row 17, which ends the layout
  // lesson. The Tab chord at row 17 reaches row 18, which starts the group lesson.
  setStepIndex(stepIndex_ + 1);
  const TutorialStep& next = steps_[stepIndex_];
  if (next.endsLayout) {
    endLayoutLesson();
  } else if (next.startsGroup) {
    beginGroupLesson();
  }
}

void TutorialManager::groupKeyDown(GuideKeyCode key, std::uint64_t flags) {
  const TutorialGroupStep& row = groups_[groupStepIndex_];
  if (!tutorialKeyMatches(row.key, row.flags, key, flags)) return;
  post(TutorialActions::UpdateText{row.texts});
  post(TutorialActions::UpdateGroup{row.groupIndex, row.windowIndex, row.showGroupList});
  // The selected window comes forward a moment after the panel closes, and
  // goes back when it opens.
  if (store_.state().showGroupList != row.showGroupList) {
    const TutorialAction frontmost = TutorialActions::UpdateFrontmost{!row.showGroupList};
    schedule(kFrontmostDelay, [this, frontmost] { store_.send(frontmost); });
  }
  ++groupStepIndex_;
  // After the eleventh row matches, the tutorial finishes and both positions return to 0.
  if (groupStepIndex_ == groups_.size()) finishTutorial();
}

void TutorialManager::endLayoutLesson() {
  if (isStart_) post(TutorialActions::StopLayout{});
}

void TutorialManager::beginGroupLesson() {
  if (!isStart_) return;
  post(TutorialActions::StartGroup{});
  post(TutorialActions::UpdateText{steps_[stepIndex_].texts});
}

void TutorialManager::finishTutorial() {
  if (!isStart_) return;
  setStart(false);
  setStepIndex(0);
  groupStepIndex_ = 0;
  // endLayout and endGroup both stay set, which is the finished screen with its end buttons;
  // beginLayoutLesson restarts from it.
  post(TutorialActions::StopGroup{});
}

void TutorialManager::restart() {
  setStart(false);
  setStepIndex(0);
  groupStepIndex_ = 0;
  post(TutorialActions::Restart{});
}

void TutorialManager::setStart(bool start) {
  isStart_ = start;
  updateTakingKeys();
}

void TutorialManager::setStepIndex(std::size_t index) {
  // The store knows nothing of stepIndex_, so a move that changes the layers would otherwise not
  // redraw. Example: going from 15 to 16 leaves layout mode and redraws; most moves change nothing
  // and draw nothing.
  const TutorialLayers before = TutorialLayers::of(store_.state(), stepIndex_, steps_.size());
  stepIndex_ = index;
  if (TutorialLayers::of(store_.state(), stepIndex_, steps_.size()) != before) render();
}

void TutorialManager::updateTakingKeys() {
  const bool taking = view_ != nullptr && isStart_;
  // exchange returns the old value, so the callback fires only when the answer actually changes.
  if (takingKeys_.exchange(taking) == taking) return;
  if (links_.keyboardCaptureChanged) links_.keyboardCaptureChanged();
}

void TutorialManager::post(TutorialAction action) {
  // Even actions with no delay go through the queue, so they reach the store after the current
  // handler returns, in the order they were posted.
  schedule(0, [this, action = std::move(action)] { store_.send(action); });
}

void TutorialManager::schedule(double seconds, Scheduler::Task task) {
  // Entries for tasks that have run are dropped, so the list does not grow with every key.
  std::erase_if(pending_, [](const Cancellable& done) { return done.isCancelled(); });
  // Cancelled when it has run, or by the destructor before it could.
  Cancellable done;
  auto run = [done, task = std::move(task)] {
    if (done.isCancelled()) return;
    done.cancel();
    task();
  };
  // A zero or negative delay posts the task at once.
  if (seconds > 0) {
    links_.mainQueue.postAfter(seconds, std::move(run));
  } else {
    links_.mainQueue.post(std::move(run));
  }
  pending_.push_back(std::move(done));
}

void TutorialManager::render() {
  if (!view_) return;
  view_->render(store_.state(), TutorialLayers::of(store_.state(), stepIndex_, steps_.size()));
}

}  // namespace tilora
