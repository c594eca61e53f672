/*
 * Checks that with automatic layout switched off, windows that appear, become front-most, are
 * renamed or meet a screen change keep their frames, while "Layout all", layout commands, rule
 * shortcuts and rule edits still move them. The fixture binds one application to a left-half rule
 * and remembers a frame for another. It then turns the flag on and opens one window of each at
 * kPlace, so every test starts from two windows the manager has seen but not placed.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout/RuleCells.h"
#include "layout/manager/LayoutManagerFixture.h"
#include "store/RuleClient.h"

namespace tilora {
namespace {

using testing::LayoutManagerFixture;
using testing::placedIn;

const std::string kRuled = "org.example.Ruled";
const std::string kRemembered = "org.example.Remembered";

// Halves of kVisible {0, 40, 1920, 1040}: 1920 / 2 = 960 points wide, the full 1040 of visible
// height below the 40-point bar.
const Rect kLeftHalf{0, 40, 960, 1040};
const Rect kRightHalf{960, 40, 960, 1040};
// Fractions of the visible frame; placedIn turns them into {960, 560, 480, 260}, that is 1920 ×
// 0.5, 40 + 1040 × 0.5, 1920 × 0.25 and 1040 × 0.25.
const Rect kFractions{0.5, 0.5, 0.25, 0.25};
const Rect kPlace{300, 200, 700, 500};

// "Enable Auto Layout" turned off: windows that appear are left where they are;
// what the user asks for still happens.
class AutoLayoutDisabledTest : public LayoutManagerFixture {
 protected:
  AutoLayoutDisabledTest() {
    // leftHalf is a member initializer, so the rule already exists here, before the constructor
    // body runs.
    setApp(kRuled, leftHalf);
    remember(kRemembered, "Notes", kFractions, identityOf(primary));
    // The environment reads this flag through a closure at each decision, so setting it after the
    // rule and record exist still covers the windows opened next.
    autoLayoutDisabled = true;
    ruled = open(sim.launchApplication(kRuled), "Ruled", kPlace);
    remembered = open(sim.launchApplication(kRemembered), "Notes", kPlace);
  }

  RecordId leftHalf = addRule(kFixedPositionMode, 2, 1, {true, false});
  SimDesktop::WindowPtr ruled;
  SimDesktop::WindowPtr remembered;
};

TEST_F(AutoLayoutDisabledTest, NewWindowsAreLeftAlone) {
  EXPECT_EQ(ruled->frame(), kPlace);
  EXPECT_EQ(remembered->frame(), kPlace);
  EXPECT_EQ(recordsOf(kRemembered).size(), 1u);

  manager.send(LayoutAction::FrontmostWindowChanged{remembered});
  sim.setTitle(ruled, "Ruled — renamed");
  settle();
  EXPECT_EQ(ruled->frame(), kPlace);
  EXPECT_EQ(remembered->frame(), kPlace);
  // No window was bound by creation, front-most change or renaming.
  EXPECT_TRUE(manager.state().windows.empty());
}

TEST_F(AutoLayoutDisabledTest, LayoutAllStillLaysOutAndRestoresAndBoundWindowsAreRemembered) {
  layoutAll();
  EXPECT_EQ(ruled->frame(), kLeftHalf);
  EXPECT_EQ(remembered->frame(), placedIn(kVisible, kFractions));

  // In the visible frame this is x 0 / 1920 = 0, y (40 − 40) / 1040 = 0, width 480 / 1920 = 0.25
  // and height 520 / 1040 = 0.5, which is the record checked below.
  sim.moveWindow(remembered, {0, 40, 480, 520});
  settle();
  const auto record = recordsOf(kRemembered).front();
  EXPECT_EQ((Rect{record.x, record.y, record.w, record.h}), (Rect{0, 0, 0.25, 0.5}));
}

TEST_F(AutoLayoutDisabledTest, AScreenChangeLaysOutNothing) {
  const auto screenChanged = [this] {
    settle();
    // The screen change reaches the manager only after the dispatch's screen-change delay, so the
    // clock is advanced past it and the queue is settled again.
    scheduler.advance(WindowEventDispatch::kScreenChangeDelay);
    settle();
    EXPECT_EQ(ruled->frame(), kPlace);
    EXPECT_EQ(remembered->frame(), kPlace);
  };
  {
    SCOPED_TRACE("a monitor connected");
    sim.addScreen({.frame = {1920, 0, 1280, 1024}, .displayNumber = 2});
    screenChanged();
  }
  {
    SCOPED_TRACE("a panel on the primary monitor grew");
    // The visible frame now starts at y 60: the bar grew from 40 to 60 points.
    sim.changeScreen(*primary->nativeScreen(), {0, 0, 1920, 1080}, Rect{0, 60, 1920, 1020});
    screenChanged();
  }
}

TEST_F(AutoLayoutDisabledTest, CommandsHotkeysAndRuleEditsStillWork) {
  manager.send(LayoutAction::FrontmostWindowChanged{remembered});
  manager.send(LayoutAction::LayoutFrontmostWindow{LayoutMode::Case::rightHalf});
  settle();
  EXPECT_EQ(remembered->frame(), kRightHalf);

  manager.send(LayoutAction::ShortcutLayoutWindowByRule{remembered, leftHalf});
  // The shortcut is checked without settling: it moves the window as it is sent.
  EXPECT_EQ(remembered->frame(), kLeftHalf);

  // Cells {false, true} on 1 row and 2 columns select the right half; the ruled window, never
  // placed before, follows the edited rule.
  RuleClient::live(data).updateValue(leftHalf, encodeCells({false, true}, 1, 2));
  EXPECT_EQ(ruled->frame(), kRightHalf);
}

}  // namespace
}  // namespace tilora
