/*
 * Tests the TutorialManager's lifecycle through the fixture. Nothing is shown until asked, and the
 * window is sized from the main screen, with a 1024×720 fallback. Other tests cover reusing an
 * open window, ignoring keys out of turn, and starting over from the middle or the end of a
 * lesson. They also check that progress survives closing and reopening, and that keyboard capture
 * is reported on each change. The last ones cover when the working-group modifier is read, how a
 * recorded layout chord is kept, and that destroying the manager with work still queued does no
 * harm.
 */
#include <optional>

#include "TutorialFixture.h"

namespace tilora {
namespace {

using Key = GuideKeyCode;

// Builds the group chord the content is expected to carry, with "Tab" as the key.
KeyChord tab(std::uint32_t modifiers) {
  return {.key = "Tab", .modifiers = modifiers};
}

class TutorialManagerTest : public TutorialFixture {};

TEST_F(TutorialManagerTest, CreatingTheManagerShowsNothing) {
  // Only constructs; running the queue afterwards shows that construction queues nothing that
  // makes a window.
  manager();
  queue.runUntilIdle();
  EXPECT_EQ(window.made, 0);
  EXPECT_FALSE(manager().isWindowOpen());
}

TEST_F(TutorialManagerTest, TheWindowCoversTheMainScreensVisibleFrame) {
  // Set before `open()`, because the content takes the chord through the `layoutChord` link when
  // the window is made.
  storedLayoutChord = KeyChord{.key = "l", .modifiers = ClassicModifiers::control};
  open();

  ASSERT_TRUE(window.content);
  // The frame is `kMainVisible` = {1920, 28, 1280, 996}, and the content's screen is that frame's
  // size.
  EXPECT_EQ(window.frame, kMainVisible);
  EXPECT_EQ(window.content->screen, (Size{1280, 996}));
  EXPECT_EQ(window.content->keyCombo, storedLayoutChord);
  // With default settings, the group chord uses Option.
  EXPECT_EQ(window.content->groupKeyCombo, tab(ClassicModifiers::option));
  EXPECT_EQ(window.content->windows.size(), 3u);
  EXPECT_EQ(window.content->keyTable, &keys);
  EXPECT_EQ(window.shows, 1);
  EXPECT_EQ(window.state, manager().state());
}

TEST_F(TutorialManagerTest, WithoutAMainScreenTheWindowIs1024By720) {
  // With no main screen, the fallback is a 1024×720 frame at the origin, and the static
  // `windowFrame` gives the same answer.
  desktop.setMainScreen(std::nullopt);
  open();

  EXPECT_EQ(window.frame, (Rect{0, 0, 1024, 720}));
  EXPECT_EQ(window.content->screen, (Size{1024, 720}));
  EXPECT_EQ(TutorialManager::windowFrame(std::nullopt), (Rect{0, 0, 1024, 720}));
}

TEST_F(TutorialManagerTest, ShowingAgainRaisesTheOpenWindow) {
  open();
  // The second open reuses the window: `show` runs again, but `makeWindow` does not.
  open();
  EXPECT_EQ(window.made, 1);
  EXPECT_EQ(window.shows, 2);
}

TEST_F(TutorialManagerTest, TheLayoutHotkeyWhileALessonRunsIsIgnored) {
  open();
  pressLayoutHotkey();
  // The hotkey gives step index 1, Enter gives 2 and Left gives 3; a second hotkey must leave
  // index 3 and the state as they were.
  pressAll({{Key::enter}, {Key::left}});
  const TutorialState before = manager().state();

  pressLayoutHotkey();

  EXPECT_EQ(manager().stepIndex(), 3u);
  EXPECT_EQ(manager().state(), before);
}

TEST_F(TutorialManagerTest, KeysBeforeTheLessonBeginsChangeNothing) {
  open();
  const TutorialState before = manager().state();
  // Before the hotkey no lesson runs, so Enter leaves the index at 0.
  press(Key::enter);
  EXPECT_EQ(manager().stepIndex(), 0u);
  EXPECT_EQ(manager().state(), before);
}

TEST_F(TutorialManagerTest, StartingOverBringsBackTheWelcomeScreen) {
  open();
  walkLayoutLesson();
  walkGroupLesson();
  ASSERT_TRUE(window.layers->endButtons);

  // Called as the view would call it; its work is queued, hence the `runUntilIdle`.
  window.intents.restart();
  queue.runUntilIdle();

  EXPECT_TRUE(window.layers->welcomeText);
  EXPECT_TRUE(window.layers->mockWindow);
  EXPECT_FALSE(window.layers->endButtons);
  EXPECT_EQ(manager().stepIndex(), 0u);
  EXPECT_EQ(manager().groupStepIndex(), 0u);

  // After a restart the hotkey starts the layout lesson again, at index 1.
  pressLayoutHotkey();
  EXPECT_TRUE(window.layers->inLayoutMode);
  EXPECT_EQ(manager().stepIndex(), 1u);
}

TEST_F(TutorialManagerTest, TheLayoutHotkeyOnTheFinishedScreenStartsOver) {
  open();
  walkLayoutLesson();
  walkGroupLesson();
  ASSERT_TRUE(window.layers->endButtons);

  // On the Finished screen the hotkey restarts and begins the lesson in one step, with no restart
  // intent needed.
  pressLayoutHotkey();

  EXPECT_TRUE(window.layers->inLayoutMode);
  EXPECT_TRUE(window.layers->mockWindow);
  EXPECT_FALSE(window.layers->endButtons);
  EXPECT_EQ(manager().stepIndex(), 1u);
  EXPECT_EQ(manager().groupStepIndex(), 0u);
}

TEST_F(TutorialManagerTest, StartingOverDuringALessonEndsIt) {
  open();
  walkLayoutLesson();
  // The layout walk ends at the introduction; Option-Tab, the default modifier, opens the group
  // lesson and takes the keyboard.
  press(Key::tab, TutorialFlags::option);
  ASSERT_TRUE(manager().isTakingKeys());

  window.intents.restart();
  queue.runUntilIdle();

  // A restart in the middle of the group lesson releases the keyboard, clears the group index and
  // brings back the welcome screen without the panel.
  EXPECT_FALSE(manager().isStart());
  EXPECT_FALSE(manager().isTakingKeys());
  EXPECT_EQ(manager().groupStepIndex(), 0u);
  EXPECT_TRUE(window.layers->welcomeText);
  EXPECT_FALSE(window.layers->mockPanel);
}

TEST_F(TutorialManagerTest, ClosingKeepsTheFinishedScreenForTheNextWindow) {
  open();
  walkLayoutLesson();
  walkGroupLesson();
  const TutorialState finishedState = manager().state();

  // `close` comes from the view's own button; the view is destroyed, but the manager keeps the
  // state.
  window.intents.close();
  queue.runUntilIdle();
  EXPECT_EQ(window.destroyed, 1);
  EXPECT_FALSE(manager().isWindowOpen());

  open();
  EXPECT_EQ(window.made, 2);
  EXPECT_EQ(manager().state(), finishedState);
  EXPECT_TRUE(window.layers->endButtons);
}

TEST_F(TutorialManagerTest, ALessonGoesOnInTheNextWindow) {
  open();
  pressLayoutHotkey();
  pressAll({{Key::enter}, {Key::left}});

  // `closed` is the window manager closing the window. The lesson, still at index 3, goes on in
  // the next window, where Up reaches index 4 and a frame of {0, 0, 0.5, 0.5}.
  window.intents.closed();
  queue.runUntilIdle();
  open();
  press(Key::up);

  EXPECT_EQ(manager().stepIndex(), 4u);
  EXPECT_EQ(window.state->width, 0.5);
  EXPECT_EQ(window.state->height, 0.5);
  EXPECT_TRUE(window.layers->inLayoutMode);
}

TEST_F(TutorialManagerTest, TheKeyboardIsTakenOnlyWhileALessonRunsInAnOpenWindow) {
  open();
  EXPECT_FALSE(manager().isTakingKeys());
  EXPECT_EQ(captureChanges, 0);

  // The count goes up by one for each change in capture: it becomes 1 when the lesson starts.
  pressLayoutHotkey();
  EXPECT_TRUE(manager().isTakingKeys());
  EXPECT_EQ(captureChanges, 1);

  // The window manager closes it; the view goes a turn later.
  window.intents.closed();
  // Capture is released at once, before the queue runs, while the view is destroyed only a turn
  // later.
  EXPECT_FALSE(manager().isTakingKeys());
  EXPECT_EQ(captureChanges, 2);
  EXPECT_EQ(window.destroyed, 0);
  queue.runUntilIdle();
  EXPECT_EQ(window.destroyed, 1);

  open();
  // The lesson is still at index 1, so reopening takes the keyboard again (count 3); the next
  // close gives 4.
  EXPECT_TRUE(manager().isTakingKeys());
  EXPECT_EQ(captureChanges, 3);

  window.intents.close();
  EXPECT_FALSE(manager().isTakingKeys());
  EXPECT_EQ(captureChanges, 4);
  queue.runUntilIdle();

  open();
  walkLayoutLesson();
  walkGroupLesson();
  EXPECT_FALSE(manager().isTakingKeys());
  // Reopening gives 5, because the lesson is still running and the walk's hotkey is ignored;
  // finishing gives 6.
  EXPECT_EQ(captureChanges, 6);
}

TEST_F(TutorialManagerTest, TheWorkingGroupModifierIsReadWhenTheWindowIsMade) {
  open();
  EXPECT_EQ(window.content->groupKeyCombo, tab(ClassicModifiers::option));
  window.intents.close();
  queue.runUntilIdle();

  // The setting changes while no window is open; the next window reads it when it is made, and the
  // chord switches to Command.
  settings.setWorkingGroupUseCommandTab(true);
  open();
  EXPECT_EQ(window.content->groupKeyCombo, tab(ClassicModifiers::command));

  walkLayoutLesson();
  // With Command set, Option-Tab is refused and the introduction stays; Command-Tab opens the
  // panel.
  press(Key::tab, TutorialFlags::option);
  EXPECT_TRUE(window.layers->groupIntroduction);
  press(Key::tab, TutorialFlags::command);
  EXPECT_TRUE(window.layers->mockPanel);
}

TEST_F(TutorialManagerTest, ALayoutHotkeyRecordedOnTheWelcomeScreenIsStoredAndShown) {
  open();
  EXPECT_EQ(window.content->keyCombo, std::nullopt);
  const KeyChord chord{.key = "l", .modifiers = ClassicModifiers::control};

  // Takes effect at once, with no queue run: the chord is recorded through the link and passed to
  // the open view.
  window.intents.layoutChordRecorded(chord);

  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], chord);
  EXPECT_EQ(window.keyCombo, chord);

  window.intents.close();
  queue.runUntilIdle();
  open();
  // `storedLayoutChord` is still empty, so the reopened window's chord comes from what the manager
  // kept, not from the `layoutChord` link.
  EXPECT_EQ(window.content->keyCombo, chord);
}

TEST_F(TutorialManagerTest, SendsStillQueuedWhenTheManagerGoesAreDropped) {
  open();
  // Called directly, without running the queue, so their sends are still pending when the manager
  // is destroyed.
  manager().layoutHotkeyPressed();
  manager().tutorialKeyDown(Key::enter, 0);
  destroyManager();
  queue.advance(TutorialManager::kFrontmostDelay);
  // Advancing past the delay must run nothing that needs the destroyed manager; the only
  // destruction seen is the view's own.
  EXPECT_EQ(window.destroyed, 1);
}

}  // namespace
}  // namespace tilora
