/*
 * Test harness for the tutorial, built on a simulated desktop with two screens. `manager()` builds
 * a TutorialManager lazily from `links()`, which wires in the fixture's scheduler, screens,
 * settings and key table. The same links add lambdas that write into public fields, so tests can
 * read what the manager asked for. Windows come from `makeWindow` as FakeTutorialView objects, and
 * each one records into the single shared `window` log. Every input helper runs the queue until
 * idle afterwards, so assertions see the state once queued work is done; delayed work still needs
 * `queue.advance`.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/tutorial/TutorialManager.h"
#include "arch/TestScheduler.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/xkb/XkbKeyTable.h"

namespace tilora {

// What the tutorial's windows were made with and shown.
struct TutorialWindowLog {
  // The open window; null once it is destroyed.
  class FakeTutorialView* view = nullptr;
  // These counters add up over all windows of one test and are never reset; for example, two opens
  // with a close in between give `made == 2`.
  int made = 0;
  int destroyed = 0;
  int shows = 0;
  Rect frame;
  // Overwritten by each `makeWindow` call, so these always describe the most recent window; the
  // optionals stay empty until a window is made.
  std::optional<TutorialView::Content> content;
  TutorialView::Intents intents;
  // Written by the view's `render` and `setKeyCombo`; they outlive the view, so tests can still
  // read the last values after a window is destroyed.
  std::optional<TutorialState> state;
  std::optional<TutorialLayers> layers;
  std::optional<KeyChord> keyCombo;
};

// A view that only records, with every instance writing into the one log the fixture owns.
class FakeTutorialView : public TutorialView {
 public:
  explicit FakeTutorialView(TutorialWindowLog& log) : log_(log) { log_.view = this; }
  // `view` is cleared only if it still points at this instance, so destroying an older view after
  // a newer one was made leaves the newer pointer in place.
  ~FakeTutorialView() override {
    ++log_.destroyed;
    if (log_.view == this) log_.view = nullptr;
  }

  void show() override { ++log_.shows; }
  void render(const TutorialState& state, const TutorialLayers& layers) override {
    log_.state = state;
    log_.layers = layers;
  }
  void setKeyCombo(std::optional<KeyChord> chord) override { log_.keyCombo = std::move(chord); }

 private:
  // The log must outlive the view; the fixture keeps it alive because `manager_`, which holds the
  // views, is declared last and so is destroyed first.
  TutorialWindowLog& log_;
};

// A tutorial on a simulated desktop whose main screen is 1280×1024 at the
// right of the primary screen, 28 pixels of it taken by a panel.
class TutorialFixture : public ::testing::Test {
 public:
  // The key each row asks for; `groupModifier`: with the working-group
  // modifier.
  struct Press {
    GuideKeyCode key;
    std::uint64_t flags = 0;
    bool groupModifier = false;
  };

 protected:
  // The main screen starts at x 1920 and is 1280 wide; its visible area starts at y 28, and 1024 −
  // 28 gives the height of 996.
  static constexpr Rect kMainVisible{1920, 28, 1280, 996};

  // The primary screen sits at the origin, and the second screen is placed to its right and made
  // the main screen.
  TutorialFixture() {
    desktop.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
    const auto main = desktop.addScreen(
        {.frame = {1920, 0, 1280, 1024}, .visibleFrame = kMainVisible, .displayNumber = 2});
    desktop.setMainScreen(main->nativeScreen());
  }

  // Built on first use, so a test can change the desktop, settings or `storedLayoutChord` before
  // the manager exists; after `destroyManager`, the next call builds a fresh one.
  TutorialManager& manager() {
    if (!manager_) manager_ = std::make_unique<TutorialManager>(links());
    return *manager_;
  }

  // The lambdas capture `this` and read the fields when they are called. `recordLayoutChord` only
  // appends to `recorded` and never updates `storedLayoutChord`.
  TutorialManager::Links links() {
    return {
        .mainQueue = queue,
        .screens = desktop.screenServices(),
        .settings = settings,
        .keyTable = keys,
        .layoutChord = [this] { return storedLayoutChord; },
        .recordLayoutChord = [this](std::optional<KeyChord> chord) { recorded.push_back(chord); },
        .keyboardCaptureChanged = [this] { ++captureChanges; },
        .makeWindow =
            [this](Rect frame, TutorialView::Content content, TutorialView::Intents intents) {
              ++window.made;
              window.frame = frame;
              window.content = std::move(content);
              window.intents = std::move(intents);
              return std::make_unique<FakeTutorialView>(window);
            },
    };
  }

  // Destroys the manager without running the queue, so anything it left queued is still pending.
  void destroyManager() { manager_.reset(); }

  // Opens the window and lets its first turn run.
  void open() {
    manager().showTutorial();
    queue.runUntilIdle();
  }

  void press(GuideKeyCode key, std::uint64_t flags = 0) {
    manager().tutorialKeyDown(key, flags);
    queue.runUntilIdle();
  }

  void pressLayoutHotkey() {
    manager().layoutHotkeyPressed();
    queue.runUntilIdle();
  }

  void pressAll(const std::vector<Press>& presses) {
    // The working-group modifier is ORed in at press time, so rows follow the current setting.
    for (const auto& p : presses) press(p.key, p.flags | (p.groupModifier ? groupFlags() : 0));
  }

  // From the welcome screen to the working-group introduction.
  void walkLayoutLesson() {
    using Key = GuideKeyCode;
    constexpr std::uint64_t shift = TutorialFlags::shift;
    // The layout hotkey sets the step index to 1; the 16 presses after it bring it to 17, where
    // the introduction waits for Tab with the group modifier.
    pressLayoutHotkey();
    pressAll({{Key::enter},
              {Key::left},
              {Key::up},
              {Key::right},
              {Key::right},
              {Key::right},
              {Key::enter},
              {Key::enter},
              {Key::up, shift},
              {Key::up, shift},
              {Key::up, shift},
              {Key::right, shift},
              {Key::right, shift},
              {Key::right, shift},
              {Key::esc},
              {Key::enter}});
  }

  // From the introduction to the Finished screen.
  void walkGroupLesson() {
    using Key = GuideKeyCode;
    // After these presses the last Enter has been handled; advancing by `kFrontmostDelay` then
    // runs the delayed frontmost sends, so the Finished screen is what the view shows last.
    pressAll({{Key::tab, 0, true},
              {Key::right},
              {Key::right},
              {Key::enter},
              {Key::enter},
              {Key::tab, 0, true},
              {Key::down},
              {Key::down},
              {Key::right},
              {Key::enter},
              {Key::enter},
              {Key::enter}});
    queue.advance(TutorialManager::kFrontmostDelay);
  }

  std::uint64_t groupFlags() const {
    // Command when the setting asks for Command-Tab, Option otherwise.
    return settings.workingGroupUseCommandTab() ? TutorialFlags::command : TutorialFlags::option;
  }

  // Declaration order matters here: `desktop` takes `queue`, and `settings` takes `defaults`, so
  // each must be built after what it is given.
  TestScheduler queue;
  SimDesktop desktop{queue};
  MemoryUserDefaults defaults;
  Settings settings{defaults};
  XkbKeyTable keys;
  std::optional<KeyChord> storedLayoutChord;
  std::vector<std::optional<KeyChord>> recorded;
  int captureChanges = 0;
  TutorialWindowLog window;

 private:
  std::unique_ptr<TutorialManager> manager_;
};

}  // namespace tilora
