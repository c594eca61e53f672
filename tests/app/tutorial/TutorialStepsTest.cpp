/*
 * Checks the fixed lesson tables and the key-matching rule. The layout and group tables both take
 * the working-group modifier, which shows up only on their Tab rows. A row holds the key awaited
 * at that index, its modifier flags, and the texts and frame that the press puts up. For example,
 * at index 2 Left brings the frame {0, 0, 0.5, 1} and the prompt for Up. The demo desktop table
 * sets each window's colour from its group, and `tutorialKeyMatches` accepts extra modifiers but
 * never a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tutorial/TutorialSteps.h"

namespace tilora {
namespace {

using Key = GuideKeyCode;
using Texts = std::vector<std::string>;

constexpr std::uint64_t kShift = TutorialFlags::shift;
constexpr std::uint64_t kOption = TutorialFlags::option;
constexpr std::uint64_t kCommand = TutorialFlags::command;

TEST(TutorialStepsTest, TheLayoutLessonHasNineteenRows) {
  const auto steps = tutorialSteps(kOption);
  ASSERT_EQ(steps.size(), 19u);

  // Row 0's texts are the ones the layout hotkey shows, as the script test also expects.
  EXPECT_EQ(steps[0].key, Key::enter);
  EXPECT_EQ(steps[0].texts,
            (Texts{"It is now in layout mode, press enter to continue.", " \u23CE "}));
  EXPECT_EQ(steps[2].key, Key::left);
  EXPECT_EQ(steps[2].flags, 0u);
  EXPECT_EQ(steps[2].frame, (ScreenFraction{0, 0, 0.5, 1}));
  EXPECT_EQ(steps[2].texts, (Texts{"Press up arrow to move the window.", "\u2191"}));
  EXPECT_EQ(steps[9].key, Key::up);
  EXPECT_EQ(steps[9].flags, kShift);
  EXPECT_EQ(steps[9].frame, (ScreenFraction{0.25, 0.24, 0.5, 0.5}));
  EXPECT_EQ(steps[9].texts, (Texts{"Hold", "shift", "and press up arrow x2.", "\u2191"}));
  EXPECT_EQ(steps[14].texts, (Texts{"Press esc to exit layout mode.", "esc"}));
  EXPECT_EQ(steps[14].frame, (ScreenFraction{0.28, 0.22, 0.5, 0.5}));
  EXPECT_EQ(steps[15].key, Key::esc);
  // Once the layout lesson ends, the frame is all zero and no texts are shown.
  EXPECT_EQ(steps[16].frame, (ScreenFraction{}));
  EXPECT_TRUE(steps[16].texts.empty());
  EXPECT_EQ(steps[18].texts, (Texts{"Press right arrow.", "\u2192"}));

  // Row 17 is the one row that ends the layout lesson, and row 18 the one that starts the group
  // lesson.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].endsLayout, i == 17) << "row " << i;
    EXPECT_EQ(steps[i].startsGroup, i == 18) << "row " << i;
  }
}

TEST(TutorialStepsTest, TheWorkingGroupLessonHasElevenRows) {
  const auto groups = tutorialGroupSteps(kOption);
  ASSERT_EQ(groups.size(), 11u);

  EXPECT_EQ(groups[1].key, Key::right);
  // With the panel shown, the second Right selects window 2 of group 0.
  EXPECT_EQ(groups[1].windowIndex, 2);
  EXPECT_TRUE(groups[1].showGroupList);
  EXPECT_EQ(groups[1].texts, (Texts{"Press enter or release to select.", "\u23CE"}));
  EXPECT_EQ(groups[2].key, Key::enter);
  EXPECT_FALSE(groups[2].showGroupList);
  EXPECT_EQ(groups[5].key, Key::down);
  EXPECT_EQ(groups[5].groupIndex, 1);
  EXPECT_EQ(groups[5].texts, (Texts{"Press down arrow x2.", "\u2193"}));
  EXPECT_EQ(groups[8].texts, (Texts{"Now you have moved the blue window to the frontmost,",
                                    "press enter to continue.", "\u23CE"}));
  EXPECT_EQ(groups[10].groupIndex, 2);
  EXPECT_EQ(groups[10].windowIndex, 1);
  EXPECT_TRUE(groups[10].texts.empty());
}

TEST(TutorialStepsTest, TabRowsAskForTheWorkingGroupModifier) {
  // Each modifier builds both tables again, so the Tab rows must follow their argument and not a
  // stored setting.
  for (const std::uint64_t modifier : {kOption, kCommand}) {
    const auto steps = tutorialSteps(modifier);
    const auto groups = tutorialGroupSteps(modifier);
    EXPECT_EQ(steps[17].key, Key::tab);
    EXPECT_EQ(steps[17].flags, modifier);
    EXPECT_EQ(groups[4].key, Key::tab);
    EXPECT_EQ(groups[4].flags, modifier);
    EXPECT_EQ(groups[4].texts, (Texts{"Press down to select another group.", "\u2193"}));
  }
}

TEST(TutorialStepsTest, TheDemoDesktopHasThreeColouredGroups) {
  const auto windows = tutorialDemoWindows();
  ASSERT_EQ(windows.size(), 3u);
  ASSERT_EQ(windows[0].size(), 3u);
  ASSERT_EQ(windows[1].size(), 2u);
  ASSERT_EQ(windows[2].size(), 3u);
  for (std::size_t group = 0; group < windows.size(); ++group) {
    // A window's colour is the index of its group.
    for (const auto& window : windows[group]) EXPECT_EQ(window.colour, group);
  }
  EXPECT_EQ(windows[0][2].frame, (ScreenFraction{0.01, 0.01, 0.5, 0.95}));
  EXPECT_EQ(windows[1][0].frame, (ScreenFraction{0.5, 0.5, 0.5, 0.45}));
  EXPECT_EQ(windows[2][1].frame, (ScreenFraction{0.25, 0.25, 0.5, 0.5}));
}

TEST(TutorialStepsTest, AKeyMatchesWithAtLeastTheRowsModifiers) {
  struct Case {
    const char* what;
    Key rowKey;
    std::uint64_t rowFlags;
    Key key;
    std::uint64_t flags;
    bool matches;
  };
  // A press matches when the key is the same and every flag the row asks for is held; extra flags
  // are allowed. For example, Command+Shift matches a Command row, but Option does not.
  const std::vector<Case> cases = {
      {"the key alone", Key::left, 0, Key::left, 0, true},
      {"further modifiers are allowed", Key::left, 0, Key::left, kShift, true},
      {"another key", Key::left, 0, Key::right, 0, false},
      {"the modifier held", Key::up, kShift, Key::up, kShift, true},
      {"the modifier missing", Key::up, kShift, Key::up, 0, false},
      {"the modifier and more", Key::tab, kCommand, Key::tab, kCommand | kShift, true},
      {"another modifier", Key::tab, kCommand, Key::tab, kOption, false},
      {"the modifier on another key", Key::tab, kOption, Key::grave, kOption, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tutorialKeyMatches(c.rowKey, c.rowFlags, c.key, c.flags), c.matches) << c.what;
  }
}

}  // namespace
}  // namespace tilora
