/*
 * Declares the messages the tutorial's store accepts, each an equality-comparable struct gathered
 * into the TutorialAction variant, so a store can switch on the alternative and sent actions can
 * be compared directly. Most carry no data; Resize carries a frame, UpdateText a list of texts,
 * UpdateGroup group and window indices with a flag.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tilora {

// What the tutorial's store is told.
namespace TutorialActions {

// A rectangle as four doubles, all zero by default.
struct Resize {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Resize&) const = default;
};

struct UpdateText {
  std::vector<std::string> texts;
  bool operator==(const UpdateText&) const = default;
};

struct UpdateGroup {
  // Fixed 32-bit indices, zero by default.
  std::int32_t groupIndex = 0;
  std::int32_t windowIndex = 0;
  bool showGroupList = false;
  bool operator==(const UpdateGroup&) const = default;
};

struct UpdateFrontmost {
  bool showFrontmost = false;
  bool operator==(const UpdateFrontmost&) const = default;
};

struct StartLayout {
  bool operator==(const StartLayout&) const = default;
};

struct StopLayout {
  bool operator==(const StopLayout&) const = default;
};

struct StartGroup {
  bool operator==(const StartGroup&) const = default;
};

struct StopGroup {
  bool operator==(const StopGroup&) const = default;
};

// Back to the welcome screen; the texts stay.
struct Restart {
  bool operator==(const Restart&) const = default;
};

}  // namespace TutorialActions

using TutorialAction =
    std::variant<TutorialActions::Resize, TutorialActions::UpdateText, TutorialActions::UpdateGroup,
                 TutorialActions::UpdateFrontmost, TutorialActions::StartLayout,
                 TutorialActions::StopLayout, TutorialActions::StartGroup,
                 TutorialActions::StopGroup, TutorialActions::Restart>;

}  // namespace tilora
