/*
 * Checks how the layout manager remembers windows. Opening a window creates a record for its
 * application and binds the window's identity to that record in state().layouts. Moves of a bound
 * window are written to the record as fractions of the screen's visible frame. A later window with
 * the same title is placed from the record again. Closing a window or reloading everything drops
 * the bindings but keeps the records, and changes to an unbound window are not recorded.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/manager/LayoutManagerFixture.h"

namespace tilora {
namespace {

using testing::LayoutManagerFixture;
using testing::placedIn;

const std::string kEditor = "org.example.Editor";

// Fractions of a visible frame.
const Rect kRemembered{0.15625, 0.2, 0.3125, 0.4};
const Rect kFirstPlace{100, 140, 800, 500};

class RememberedLayoutTest : public LayoutManagerFixture {
 protected:
  // A member initializer, so the editor is launched again for each test.
  SimDesktop::ApplicationPtr editor = sim.launchApplication(kEditor);
};

TEST_F(RememberedLayoutTest, WindowIsRestoredWhereItWasWhenReopened) {
  const auto window = open(editor, "Notes", kFirstPlace);
  EXPECT_EQ(window->frame(), kFirstPlace) << "a first window stays where it is";
  // Only one record exists after the first open, so front() is the one the window is bound to.
  ASSERT_EQ(recordsOf(kEditor).size(), 1u);
  const RecordId record = recordsOf(kEditor).front().id;
  EXPECT_EQ(manager.state().layouts.at(window->identity()), record);

  // With the fractions measured as the full-screen check in BoundWindowKeepsItsRecordUpToDate
  // shows, these put the window 600 by 416 at (300, 248) on the visible frame (0, 40, 1920, 1040).
  const Rect moved = placedIn(kVisible, kRemembered);
  sim.moveWindow(window, moved);
  // The move is settled before the close, so the record holds the moved frame when the binding
  // goes.
  settle();
  sim.closeWindow(window);
  settle();
  // Closing removes only the binding; the record count checked below is still one.
  EXPECT_TRUE(manager.state().layouts.empty());

  // Opened at kFirstPlace again, yet the matching title brings back the moved frame and the same
  // record rather than a new one.
  const auto reopened = open(editor, "Notes", kFirstPlace);
  EXPECT_EQ(reopened->frame(), moved);
  EXPECT_EQ(manager.state().layouts.at(reopened->identity()), record);
  EXPECT_EQ(recordsOf(kEditor).size(), 1u);
}

TEST_F(RememberedLayoutTest, WindowOnAnotherMonitorTakesTheSameFractionsThere) {
  const auto second = sim.addScreen({.frame = {1920, 0, 1280, 1024},
                                     .visibleFrame = Rect{1920, 24, 1280, 1000},
                                     .displayNumber = 2});
  // Seeds a record tied to the primary monitor, so the second screen's identity has no record yet.
  remember(kEditor, "Notes", kRemembered, identityOf(primary));

  // The window opens on the second screen, and the fractions are applied to that screen's visible
  // frame.
  const auto window = open(editor, "Notes", {2000, 100, 600, 400});
  EXPECT_EQ(window->frame(), placedIn({1920, 24, 1280, 1000}, kRemembered));
  const auto records = recordsOf(kEditor);
  ASSERT_EQ(records.size(), 2u) << "the second monitor gets a record of its own";
  EXPECT_EQ(records[1].monitors, identityOf(second));
  EXPECT_EQ(manager.state().layouts.at(window->identity()), records[1].id);
}

TEST_F(RememberedLayoutTest, RecordOfADisconnectedMonitorIsRestoredOnTheWindowsScreen) {
  // No simulated screen carries this identity, so the fractions fall back to the screen the window
  // opened on.
  remember(kEditor, "Notes", kRemembered, "0D0B5E1A-9C36-4E0B-8F43-2C1D7A9E6B10");
  const auto window = open(editor, "Notes", kFirstPlace);
  EXPECT_EQ(window->frame(), placedIn(kVisible, kRemembered));
}

TEST_F(RememberedLayoutTest, BoundWindowKeepsItsRecordUpToDate) {
  const auto window = open(editor, "Notes", kFirstPlace);
  const RecordId record = recordsOf(kEditor).front().id;

  sim.moveWindow(window, {960, 40, 960, 520});
  sim.setTitle(window, "Notes — draft");
  // The move, the new title and full screen are settled together, and the one record takes all
  // three.
  sim.setFullscreen(window, true);
  settle();
  const auto stored = recordsOf(kEditor);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, record);
  // Full screen is stored as the screen frame (0, 0, 1920, 1080) measured against the visible
  // frame (0, 40, 1920, 1040): x is 0, y is (0 - 40) / 1040, width is 1920 / 1920 and height is
  // 1080 / 1040, so y falls below zero and height rises above one.
  EXPECT_EQ((Rect{stored[0].x, stored[0].y, stored[0].w, stored[0].h}),
            (Rect{0, -40.0 / 1040, 1920.0 / 1920, 1080.0 / 1040}))
      << "full screen covers the whole screen";
  EXPECT_EQ(stored[0].windowTitles, "Notes — draft");
  EXPECT_TRUE(stored[0].isFullscreen);
}

TEST_F(RememberedLayoutTest, SecondWindowWithTheSameTitleCannotTakeTheBoundRecord) {
  const auto first = open(editor, "Notes", kFirstPlace);
  // The first window still holds the only matching record, so the second keeps its own frame and
  // gets a new record.
  const auto second = open(editor, "Notes", {700, 500, 400, 300});
  EXPECT_EQ(second->frame(), (Rect{700, 500, 400, 300}));
  EXPECT_EQ(recordsOf(kEditor).size(), 2u);
  EXPECT_NE(manager.state().layouts.at(first->identity()),
            manager.state().layouts.at(second->identity()));
}

// After a display change every binding goes at once; the windows are announced
// again later and restored from their records.
TEST_F(RememberedLayoutTest, ReloadAllDropsEveryBinding) {
  const auto window = open(editor, "Notes", kFirstPlace);
  // Sets a frontmost window so the reload can be seen to clear it.
  manager.send(LayoutAction::FrontmostWindowChanged{window});
  const auto before = recordsOf(kEditor).front();

  manager.send(LayoutAction::ReloadAll{});
  EXPECT_TRUE(manager.state().layouts.empty());
  EXPECT_TRUE(manager.state().windows.empty());
  EXPECT_EQ(manager.state().frontmostWindow, nullptr);

  // Moved while unbound; after settling, the record must still equal the copy taken before.
  sim.moveWindow(window, {0, 40, 960, 1040});
  settle();
  EXPECT_EQ(recordsOf(kEditor).front(), before) << "an unbound window is not remembered";

  // layoutAll announces every open window again, as happens after a display change.
  layoutAll();
  EXPECT_EQ(window->frame(), kFirstPlace) << "announced again: restored and bound";
  EXPECT_EQ(manager.state().layouts.at(window->identity()), before.id);
}

}  // namespace
}  // namespace tilora
