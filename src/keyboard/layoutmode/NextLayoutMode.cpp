#include "keyboard/layoutmode/NextLayoutMode.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/KeyEvents.h"

namespace tilora {

namespace {

using Case = LayoutMode::Case;

// One cell of the table: a mode, no new mode (—), or Enter's fit test.
struct Cell {
  enum class Kind : std::uint8_t { none, mode, fitTest };

  Kind kind = Kind::none;
  Case mode = Case::maximum;
};

constexpr Cell noMode{Cell::Kind::none};
constexpr Cell fitTest{Cell::Kind::fitTest};

// The cells that lead to a mode, read as "to left half".
namespace to {
constexpr Cell mode(Case target) {
  return {Cell::Kind::mode, target};
}
constexpr Cell maximum = mode(Case::maximum);
constexpr Cell center = mode(Case::center);
constexpr Cell topHalf = mode(Case::topHalf);
constexpr Cell leftHalf = mode(Case::leftHalf);
constexpr Cell rightHalf = mode(Case::rightHalf);
constexpr Cell bottomHalf = mode(Case::bottomHalf);
constexpr Cell topLeft = mode(Case::topLeft);
constexpr Cell topRight = mode(Case::topRight);
constexpr Cell bottomLeft = mode(Case::bottomLeft);
constexpr Cell bottomRight = mode(Case::bottomRight);
constexpr Cell otherScreen = mode(Case::moveToOtherScreen);
}  // namespace to

// What each key leads to after the latest mode (none: no mode applied yet).
struct Row {
  std::optional<Case> latest;
  Cell left, right, up, down, tab, enter;
};

// clang-format off
constexpr std::array<Row, 16> kNextModes{{
    // latest                 Left            Right            Up             Down             Tab              Enter
    {std::nullopt,            to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::maximum,           to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, to::center},
    {Case::center,            to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::moveToOtherScreen, to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::moveLeft,          to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::moveRight,         to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::moveUp,            to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::moveDown,          to::leftHalf,   to::rightHalf,   to::topHalf,   to::bottomHalf,  to::otherScreen, fitTest},
    {Case::topHalf,           to::topLeft,    to::topRight,    noMode,        to::bottomHalf,  to::otherScreen, to::maximum},
    {Case::leftHalf,          noMode,         to::rightHalf,   to::topLeft,   to::bottomLeft,  to::otherScreen, to::maximum},
    {Case::rightHalf,         to::leftHalf,   noMode,          to::topRight,  to::bottomRight, to::otherScreen, to::maximum},
    {Case::bottomHalf,        to::bottomLeft, to::bottomRight, to::topHalf,   noMode,          to::otherScreen, to::maximum},
    {Case::topLeft,           to::leftHalf,   to::topHalf,     to::topHalf,   to::leftHalf,    to::otherScreen, to::maximum},
    {Case::topRight,          to::topHalf,    to::rightHalf,   to::topHalf,   to::rightHalf,   to::otherScreen, to::maximum},
    {Case::bottomLeft,        to::leftHalf,   to::bottomHalf,  to::leftHalf,  to::bottomHalf,  to::otherScreen, to::maximum},
    {Case::bottomRight,       to::bottomHalf, to::rightHalf,   to::rightHalf, to::bottomHalf,  to::otherScreen, to::maximum},
}};
// clang-format on

// Shift with an arrow nudges the window, whatever came before.
struct Nudge {
  GuideKeyCode key;
  Case mode;
};

constexpr std::array<Nudge, 4> kNudges{{
    {GuideKeyCode::left, Case::moveLeft},
    {GuideKeyCode::right, Case::moveRight},
    {GuideKeyCode::up, Case::moveUp},
    {GuideKeyCode::down, Case::moveDown},
}};

// The row of the latest mode. Modes that layout mode never applies (custom,
// full screen) start over as no mode does.
const Row& rowAfter(std::optional<Case> latest) {
  const auto found = std::find_if(kNextModes.begin(), kNextModes.end(),
                                  [&](const Row& row) { return row.latest == latest; });
  return found == kNextModes.end() ? kNextModes.front() : *found;
}

// The cell of the key in the row; no mode for keys that have no column.
Cell cellOf(const Row& row, GuideKeyCode key) {
  switch (key) {
    case GuideKeyCode::left:
      return row.left;
    case GuideKeyCode::right:
      return row.right;
    case GuideKeyCode::up:
      return row.up;
    case GuideKeyCode::down:
      return row.down;
    case GuideKeyCode::tab:
      return row.tab;
    case GuideKeyCode::enter:
      return row.enter;
    default:
      return noMode;
  }
}

}  // namespace

bool fillsVisibleFrame(Rect window, Rect visible) {
  return std::abs(window.width - visible.width) < kFillsScreenTolerance &&
         std::abs(window.height - visible.height) < kFillsScreenTolerance;
}

std::optional<LayoutMode::Case> nextLayoutMode(GuideKeyCode key,
                                               std::optional<LayoutMode::Case> latest,
                                               std::uint64_t flags,
                                               const std::function<bool()>& windowFillsScreen) {
  if ((flags & EventFlags::shift) != 0) {
    for (const auto& nudge : kNudges) {
      if (nudge.key == key) return nudge.mode;
    }
  }
  const Cell cell = cellOf(rowAfter(latest), key);
  switch (cell.kind) {
    case Cell::Kind::none:
      return std::nullopt;
    case Cell::Kind::mode:
      return cell.mode;
    case Cell::Kind::fitTest:
      return windowFillsScreen() ? Case::center : Case::maximum;
  }
  return std::nullopt;
}

}  // namespace tilora
