/*
 * Drives the whole tutorial one key at a time against a table of rows. Each row holds the press
 * and the texts, frame, layers, group and window indices and group-list flag expected afterwards.
 * It also holds the frontmost flag right after the key and again once `kFrontmostDelay` has
 * passed. The layer builders give each screen's expected layers, and the row builders fill the
 * fields each lesson leaves fixed. Refused keys are rows that repeat the previous row's
 * expectations.
 */
#include <string>
#include <vector>

#include "TutorialFixture.h"

namespace tilora {
namespace {

using Key = GuideKeyCode;
using Texts = std::vector<std::string>;
using Signs = TutorialSigns;
using Press = TutorialFixture::Press;

constexpr std::uint64_t kShift = TutorialFlags::shift;
// The centred frame as x, y, width, height; `kZero` is the frame once the layout lesson is over.
constexpr ScreenFraction kCentre{0.25, 0.25, 0.5, 0.5};
constexpr ScreenFraction kZero{0, 0, 0, 0};

// The layers of each screen, as a person should see it.
TutorialLayers welcome() {
  return {.mockWindow = true, .welcomeText = true, .layoutChord = true};
}
TutorialLayers layoutLesson() {
  return {.inLayoutMode = true,
          .dimming = true,
          .mockWindow = true,
          .outline = true,
          .guidePicture = true,
          .layoutTexts = true};
}
TutorialLayers layoutDone() {
  return {.mockWindow = true, .layoutTexts = true};
}
TutorialLayers introduction() {
  return {.demoDesktop = true, .layoutTexts = true, .groupIntroduction = true, .groupChord = true};
}
// `panel` turns the backdrop and the mock panel on together; with `texts` false the group chord
// shows instead of the group texts.
TutorialLayers groupLesson(bool panel, bool frontmost, bool texts) {
  return {.demoDesktop = true,
          .frontmost = frontmost,
          .layoutTexts = true,
          .panelBackdrop = panel,
          .groupTexts = texts,
          .groupChord = !texts,
          .mockPanel = panel};
}
TutorialLayers finished() {
  return {.layoutTexts = true, .endButtons = true};
}

// Gives four texts: "Hold", "shift", then the rest of the sentence and the sign.
Texts holdShift(const char* rest, const char* sign) {
  return {"Hold", "shift", rest, sign};
}

struct ScriptRow {
  const char* what;
  Press press;
  Texts texts;
  ScreenFraction frame;
  // The layers once the delayed sends have run too.
  TutorialLayers layers;
  std::int32_t groupIndex;
  std::int32_t windowIndex;
  bool showGroupList;
  // Right after the key, and the delay later.
  bool frontmost;
  bool frontmostLater;
};

ScriptRow layoutRow(const char* what, Press press, Texts texts, ScreenFraction frame,
                    TutorialLayers layers) {
  // Layout rows have group index 0, window index 0, no group list and no frontmost flag.
  return {what, press, std::move(texts), frame, layers, 0, 0, false, false, false};
}

ScriptRow groupRow(const char* what, Press press, Texts texts, TutorialLayers layers,
                   std::int32_t group, std::int32_t window, bool panel, bool frontmost,
                   bool frontmostLater) {
  // Group rows all expect the zero frame.
  return {what,   press, std::move(texts), kZero,         layers, group,
          window, panel, frontmost,        frontmostLater};
}

std::vector<ScriptRow> wholeScript() {
  // Used twice, because the group Tab pressed after Esc is refused and the screen stays the same.
  const Texts youLearned = {"You've learned how to move the window, press enter to continue.",
                            Signs::spacedReturn};
  const Texts select = {"Press enter or release to select.", Signs::returnSign};
  const Press groupTab{Key::tab, 0, true};
  // Shift arrows nudge the window by 0.01 of the screen: Shift-up takes y from 0.25 to 0.24, 0.23
  // and 0.22, and Shift-right takes x from 0.25 to 0.28. Unshifted arrows snap the window to
  // halves instead. When Enter closes the panel, frontmost is off at first and on after the delay;
  // when Tab reopens it, the order is reversed.
  return {
      layoutRow("Enter asks for the left arrow", {Key::enter},
                {"Press left arrow to move the window.", Signs::left}, kCentre, layoutLesson()),
      layoutRow("Shift-left is taken on the left-arrow row", {Key::left, kShift},
                {"Press up arrow to move the window.", Signs::up}, {0, 0, 0.5, 1}, layoutLesson()),
      layoutRow("up", {Key::up}, {"Press right arrow to move the window.", Signs::right},
                {0, 0, 0.5, 0.5}, layoutLesson()),
      layoutRow("right", {Key::right}, {"Press right arrow x2.", Signs::right}, {0, 0, 1, 0.5},
                layoutLesson()),
      layoutRow("right x2", {Key::right}, {"Press right arrow x3.", Signs::right},
                {0.5, 0, 0.5, 0.5}, layoutLesson()),
      layoutRow("right x3", {Key::right}, {"Press enter to maximum window.", Signs::spacedReturn},
                {0.5, 0, 0.5, 1}, layoutLesson()),
      layoutRow("Enter maximises", {Key::enter},
                {"Press enter to center window.", Signs::spacedReturn}, {0, 0, 1, 1},
                layoutLesson()),
      layoutRow("Enter centres", {Key::enter}, holdShift("and press up arrow.", Signs::up), kCentre,
                layoutLesson()),
      layoutRow("plain up is refused on a Shift-up row", {Key::up},
                holdShift("and press up arrow.", Signs::up), kCentre, layoutLesson()),
      layoutRow("Shift-up", {Key::up, kShift}, holdShift("and press up arrow x2.", Signs::up),
                {0.25, 0.24, 0.5, 0.5}, layoutLesson()),
      layoutRow("Shift-up x2", {Key::up, kShift}, holdShift("and press up arrow x3.", Signs::up),
                {0.25, 0.23, 0.5, 0.5}, layoutLesson()),
      layoutRow("Shift-up x3", {Key::up, kShift}, holdShift("and press right arrow.", Signs::right),
                {0.25, 0.22, 0.5, 0.5}, layoutLesson()),
      layoutRow("plain right is refused", {Key::right},
                holdShift("and press right arrow.", Signs::right), {0.25, 0.22, 0.5, 0.5},
                layoutLesson()),
      layoutRow("Shift-right", {Key::right, kShift},
                holdShift("and press right arrow x2.", Signs::right), {0.26, 0.22, 0.5, 0.5},
                layoutLesson()),
      layoutRow("Shift-right x2", {Key::right, kShift},
                holdShift("and press right arrow x3.", Signs::right), {0.27, 0.22, 0.5, 0.5},
                layoutLesson()),
      layoutRow("Shift-right x3", {Key::right, kShift}, {"Press esc to exit layout mode.", "esc"},
                {0.28, 0.22, 0.5, 0.5}, layoutLesson()),
      layoutRow("Esc leaves layout mode, the window centred", {Key::esc}, youLearned, kCentre,
                layoutDone()),
      layoutRow("the group key is not Enter", groupTab, youLearned, kCentre, layoutDone()),
      layoutRow("Enter shows the introduction", {Key::enter}, {}, kZero, introduction()),
      layoutRow("Tab alone is refused", {Key::tab}, {}, kZero, introduction()),
      layoutRow("Tab with Shift is refused", {Key::tab, kShift}, {}, kZero, introduction()),
      layoutRow("an arrow is refused", {Key::right}, {}, kZero, introduction()),
      groupRow("Tab with the modifier opens the panel", groupTab,
               {"Press right arrow.", Signs::right}, groupLesson(true, false, true), 0, 0, true,
               false, false),
      groupRow("right", {Key::right}, {"Press right arrow x2.", Signs::right},
               groupLesson(true, false, true), 0, 1, true, false, false),
      groupRow("right x2", {Key::right}, select, groupLesson(true, false, true), 0, 2, true, false,
               false),
      groupRow("Enter closes the panel, the red window comes forward later", {Key::enter},
               {"Now you have moved the red window to the frontmost,", "press enter to continue.",
                Signs::returnSign},
               groupLesson(false, true, true), 0, 2, false, false, true),
      groupRow("Enter leaves no texts: the chord shows", {Key::enter}, {},
               groupLesson(false, true, false), 0, 2, false, true, true),
      groupRow("Tab alone is refused", {Key::tab}, {}, groupLesson(false, true, false), 0, 2, false,
               true, true),
      groupRow("Tab with the modifier reopens the panel, the red window goes back later", groupTab,
               {"Press down to select another group.", Signs::down}, groupLesson(true, false, true),
               0, 0, true, true, false),
      groupRow("down", {Key::down}, {"Press down arrow x2.", Signs::down},
               groupLesson(true, false, true), 1, 0, true, false, false),
      groupRow("down x2", {Key::down}, {"Press right arrow.", Signs::right},
               groupLesson(true, false, true), 2, 0, true, false, false),
      groupRow("right", {Key::right}, select, groupLesson(true, false, true), 2, 1, true, false,
               false),
      groupRow("Enter brings the blue window forward", {Key::enter},
               {"Now you have moved the blue window to the frontmost,", "press enter to continue.",
                Signs::returnSign},
               groupLesson(false, true, true), 2, 1, false, false, true),
      groupRow(
          "Enter", {Key::enter},
          {"Now you have learned how to use the working group,", "press enter.", Signs::returnSign},
          groupLesson(false, true, true), 2, 1, false, true, true),
      groupRow("Enter finishes", {Key::enter}, {}, finished(), 2, 1, false, true, true),
  };
}

class TutorialScriptTest : public TutorialFixture {};

TEST_F(TutorialScriptTest, TheWholeTutorialFromTheLayoutHotkeyToFinished) {
  // Before the hotkey, the view shows the welcome layers.
  open();
  ASSERT_EQ(window.layers, welcome());

  pressLayoutHotkey();
  ASSERT_TRUE(manager().isStart());
  EXPECT_EQ(window.state->texts,
            (Texts{"It is now in layout mode, press enter to continue.", Signs::spacedReturn}));
  EXPECT_EQ(window.layers, layoutLesson());

  for (const auto& row : wholeScript()) {
    SCOPED_TRACE(row.what);
    // Goes through `pressAll`, so that `groupModifier` rows get the current modifier.
    pressAll({row.press});
    ASSERT_TRUE(window.state.has_value());
    // Checked before the delay passes, so the immediate frontmost value is seen, not the delayed
    // one.
    EXPECT_EQ(window.state->showFrontmost, row.frontmost);
    queue.advance(TutorialManager::kFrontmostDelay);

    const TutorialState& state = *window.state;
    // The view's last render must equal the manager's own state.
    EXPECT_EQ(state, manager().state());
    EXPECT_EQ(state.texts, row.texts);
    EXPECT_EQ((ScreenFraction{state.x, state.y, state.width, state.height}), row.frame);
    EXPECT_EQ(window.layers, row.layers);
    EXPECT_EQ(state.groupIndex, row.groupIndex);
    EXPECT_EQ(state.windowIndex, row.windowIndex);
    EXPECT_EQ(state.showGroupList, row.showGroupList);
    EXPECT_EQ(state.showFrontmost, row.frontmostLater);
  }

  // Even with the Finished screen showing, the lesson counts as over: keys are released and both
  // indices are back to 0.
  EXPECT_FALSE(manager().isStart());
  EXPECT_FALSE(manager().isTakingKeys());
  EXPECT_EQ(manager().stepIndex(), 0u);
  EXPECT_EQ(manager().groupStepIndex(), 0u);
}

}  // namespace
}  // namespace tilora
