/*
 * Builds the two lessons' step tables, the demo desktop and the key test the manager uses to
 * advance through them. Each row pairs the key that must be pressed at that position with what is
 * shown once it is: texts, and a frame or a group selection. A row's texts therefore name the key
 * of the row after it. The group modifier is passed in so the Tab rows follow the working-group
 * setting.
 */
#include "app/tutorial/TutorialSteps.h"

namespace tilora {

namespace {

using Key = GuideKeyCode;
using Signs = TutorialSigns;

// Rows with kShift need Shift held; tutorialKeyMatches lets other modifiers through as well.
constexpr std::uint64_t kShift = TutorialFlags::shift;
constexpr ScreenFraction kCentre{0.25, 0.25, 0.5, 0.5};
// The frame given by the rows after Esc; Restart puts the centred frame back.
constexpr ScreenFraction kNone{0, 0, 0, 0};

// "Hold shift and press …": three bubbles and the arrow's sign.
std::vector<std::string> holdShift(const char* rest, const char* sign) {
  return {"Hold", "shift", rest, sign};
}

}  // namespace

std::vector<TutorialStep> tutorialSteps(std::uint64_t groupModifier) {
  // A frame is where the mock window goes after the row's key. Example: Left at row 2 gives {0, 0,
  // 0.5, 1}, the left half, and Up at row 3 then gives the top-left quarter. With Shift the window
  // moves by 0.01 per press instead: three Shift+Up presses take y from 0.25 to 0.22, and three
  // Shift+Right presses take x from 0.25 to 0.28.
  return {
      {.texts = {"It is now in layout mode, press enter to continue.", Signs::spacedReturn},
       .key = Key::enter,
       .frame = kCentre},
      {.texts = {"Press left arrow to move the window.", Signs::left},
       .key = Key::enter,
       .frame = kCentre},
      {.texts = {"Press up arrow to move the window.", Signs::up},
       .key = Key::left,
       .frame = {0, 0, 0.5, 1}},
      {.texts = {"Press right arrow to move the window.", Signs::right},
       .key = Key::up,
       .frame = {0, 0, 0.5, 0.5}},
      {.texts = {"Press right arrow x2.", Signs::right},
       .key = Key::right,
       .frame = {0, 0, 1, 0.5}},
      {.texts = {"Press right arrow x3.", Signs::right},
       .key = Key::right,
       .frame = {0.5, 0, 0.5, 0.5}},
      {.texts = {"Press enter to maximum window.", Signs::spacedReturn},
       .key = Key::right,
       .frame = {0.5, 0, 0.5, 1}},
      {.texts = {"Press enter to center window.", Signs::spacedReturn},
       .key = Key::enter,
       .frame = {0, 0, 1, 1}},
      {.texts = holdShift("and press up arrow.", Signs::up), .key = Key::enter, .frame = kCentre},
      {.texts = holdShift("and press up arrow x2.", Signs::up),
       .key = Key::up,
       .flags = kShift,
       .frame = {0.25, 0.24, 0.5, 0.5}},
      {.texts = holdShift("and press up arrow x3.", Signs::up),
       .key = Key::up,
       .flags = kShift,
       .frame = {0.25, 0.23, 0.5, 0.5}},
      {.texts = holdShift("and press right arrow.", Signs::right),
       .key = Key::up,
       .flags = kShift,
       .frame = {0.25, 0.22, 0.5, 0.5}},
      {.texts = holdShift("and press right arrow x2.", Signs::right),
       .key = Key::right,
       .flags = kShift,
       .frame = {0.26, 0.22, 0.5, 0.5}},
      {.texts = holdShift("and press right arrow x3.", Signs::right),
       .key = Key::right,
       .flags = kShift,
       .frame = {0.27, 0.22, 0.5, 0.5}},
      {.texts = {"Press esc to exit layout mode.", "esc"},
       .key = Key::right,
       .flags = kShift,
       .frame = {0.28, 0.22, 0.5, 0.5}},
      {.texts = {"You've learned how to move the window, press enter to continue.",
                 Signs::spacedReturn},
       .key = Key::esc,
       .frame = kCentre},
      {.texts = {}, .key = Key::enter, .frame = kNone},
      {.texts = {}, .key = Key::tab, .flags = groupModifier, .frame = kNone, .endsLayout = true},
      {.texts = {"Press right arrow.", Signs::right},
       .key = Key::grave,
       .frame = kNone,
       .startsGroup = true},
  };
}

std::vector<TutorialGroupStep> tutorialGroupSteps(std::uint64_t groupModifier) {
  // Each row sets the selection and the panel. Right twice selects windows 1 and 2 of group 0 with
  // the panel open, and Enter at row 2 closes the panel. Row 4's Tab chord reopens the panel at
  // group 0, window 0. Down twice reaches group 2, and Right then reaches its window 1.
  return {
      {.texts = {"Press right arrow x2.", Signs::right},
       .key = Key::right,
       .windowIndex = 1,
       .showGroupList = true},
      {.texts = {"Press enter or release to select.", Signs::returnSign},
       .key = Key::right,
       .windowIndex = 2,
       .showGroupList = true},
      {.texts = {"Now you have moved the red window to the frontmost,", "press enter to continue.",
                 Signs::returnSign},
       .key = Key::enter,
       .windowIndex = 2},
      {.texts = {}, .key = Key::enter, .windowIndex = 2},
      {.texts = {"Press down to select another group.", Signs::down},
       .key = Key::tab,
       .flags = groupModifier,
       .showGroupList = true},
      {.texts = {"Press down arrow x2.", Signs::down},
       .key = Key::down,
       .groupIndex = 1,
       .showGroupList = true},
      {.texts = {"Press right arrow.", Signs::right},
       .key = Key::down,
       .groupIndex = 2,
       .showGroupList = true},
      {.texts = {"Press enter or release to select.", Signs::returnSign},
       .key = Key::right,
       .groupIndex = 2,
       .windowIndex = 1,
       .showGroupList = true},
      {.texts = {"Now you have moved the blue window to the frontmost,", "press enter to continue.",
                 Signs::returnSign},
       .key = Key::enter,
       .groupIndex = 2,
       .windowIndex = 1},
      {.texts = {"Now you have learned how to use the working group,", "press enter.",
                 Signs::returnSign},
       .key = Key::enter,
       .groupIndex = 2,
       .windowIndex = 1},
      {.texts = {}, .key = Key::enter, .groupIndex = 2, .windowIndex = 1},
  };
}

std::vector<std::vector<DemoWindow>> tutorialDemoWindows() {
  constexpr std::int32_t red = 0;
  constexpr std::int32_t green = 1;
  constexpr std::int32_t blue = 2;
  // The outer index is the state's groupIndex and the inner one its windowIndex. Example: group 0,
  // window 2 is the red window at {0.01, 0.01, 0.5, 0.95}, the one the lesson brings to the front
  // first.
  return {
      {{red, {0.2, 0.1, 0.3, 0.5}}, {red, {0.6, 0.2, 0.3, 0.5}}, {red, {0.01, 0.01, 0.5, 0.95}}},
      {{green, {0.5, 0.5, 0.5, 0.45}}, {green, {0.01, 0.3, 0.4, 0.65}}},
      {{blue, {0.6, 0.2, 0.3, 0.4}},
       {blue, {0.25, 0.25, 0.5, 0.5}},
       {blue, {0.01, 0.3, 0.4, 0.65}}},
  };
}

bool tutorialKeyMatches(GuideKeyCode rowKey, std::uint64_t rowFlags, GuideKeyCode key,
                        std::uint64_t flags) {
  // Masking keeps only the row's bits. Example: a Shift row matches Up pressed with Shift and
  // Command, but not plain Up. A row with no flags matches its key under any modifiers.
  return key == rowKey && (flags & rowFlags) == rowFlags;
}

}  // namespace tilora
