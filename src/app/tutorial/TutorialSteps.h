#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/GuideKeyCode.h"

namespace tilora {

// A frame as fractions of the screen, origin at the top-left.
struct ScreenFraction {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const ScreenFraction&) const = default;
};

// The key-event flags the lessons ask for.
struct TutorialFlags {
  static constexpr std::uint64_t none = 0;
  static constexpr std::uint64_t shift = 0x20000;
  static constexpr std::uint64_t option = 0x80000;
  static constexpr std::uint64_t command = 0x100000;
};

// The key signs the bubbles show.
struct TutorialSigns {
  static constexpr const char* returnSign = "\u23CE";
  static constexpr const char* spacedReturn = " \u23CE ";
  static constexpr const char* left = "\u2190";
  static constexpr const char* up = "\u2191";
  static constexpr const char* right = "\u2192";
  static constexpr const char* down = "\u2193";
};

// A row of the layout lesson: the key to press next (with every bit of
// `flags` held; more modifiers are allowed), and what is shown once it is.
struct TutorialStep {
  std::vector<std::string> texts;
  GuideKeyCode key = GuideKeyCode::enter;
  std::uint64_t flags = 0;
  ScreenFraction frame;
  // Act when the row comes into force.
  bool endsLayout = false;
  bool startsGroup = false;
};

// A row of the working-group lesson.
struct TutorialGroupStep {
  std::vector<std::string> texts;
  GuideKeyCode key = GuideKeyCode::enter;
  std::uint64_t flags = 0;
  std::int32_t groupIndex = 0;
  std::int32_t windowIndex = 0;
  bool showGroupList = false;
};

// A window of the demo desktop.
struct DemoWindow {
  // 0 red, 1 green, 2 blue: the group's colour.
  std::int32_t colour = 0;
  ScreenFraction frame;
};

// The layout lesson's 19 rows; rows 17 and the working-group lesson's row 4
// ask for Tab with `groupModifier` (TutorialFlags::command or ::option).
std::vector<TutorialStep> tutorialSteps(std::uint64_t groupModifier);
// The working-group lesson's 11 rows.
std::vector<TutorialGroupStep> tutorialGroupSteps(std::uint64_t groupModifier);
// The demo desktop: three groups of windows (red, green, blue).
std::vector<std::vector<DemoWindow>> tutorialDemoWindows();

// The key pressed is the row's key, with at least the row's modifiers.
bool tutorialKeyMatches(GuideKeyCode rowKey, std::uint64_t rowFlags, GuideKeyCode key,
                        std::uint64_t flags);

}  // namespace tilora
