/*
 * Computes target frames without moving any window. Layout commands map to fractions of the
 * visible frame or to a fixed step from the current frame. Rules turn selected cells of a grid
 * into a rectangle given as fractions of a screen and scale it onto a chosen screen. Remembered
 * layouts scale their stored fractions onto their screen. Each function returns a LayoutResult (or
 * an operation) for a caller to apply.
 */
#include "layout/LayoutGeometry.h"

#include <algorithm>

#include "layout/RuleCells.h"
#include "store/RuleGrid.h"

namespace tilora {

namespace {

using Case = LayoutMode::Case;

// How far the move commands step a window.
constexpr double kMoveStep = 10;

Rect leftHalf(Rect v) {
  return {v.x, v.y, v.width * 0.5, v.height};
}
Rect rightHalf(Rect v) {
  return {v.x + v.width * 0.5, v.y, v.width * 0.5, v.height};
}
Rect topHalf(Rect v) {
  return {v.x, v.y, v.width, v.height * 0.5};
}
Rect bottomHalf(Rect v) {
  return {v.x, v.y + v.height - v.height * 0.5, v.width, v.height * 0.5};
}
Rect shifted(Rect f, double dx, double dy) {
  return {f.x + dx, f.y + dy, f.width, f.height};
}

// The frame of every command but custom, fullscreen and moveToOtherScreen.
Rect commandFrame(Case kind, Rect f, Rect v) {
  switch (kind) {
    case Case::maximum:
      return v;
    case Case::center:
      // The middle half in each direction; on {0, 0, 1000, 800} this gives {250, 200, 500, 400}.
      return {v.x + v.width * 0.25, v.y + v.height * 0.25, v.width * 0.5, v.height * 0.5};
    case Case::topHalf:
      return topHalf(v);
    case Case::bottomHalf:
      return bottomHalf(v);
    case Case::leftHalf:
      return leftHalf(v);
    case Case::rightHalf:
      return rightHalf(v);
    case Case::topLeft:
      return topHalf(leftHalf(v));
    case Case::topRight:
      return topHalf(rightHalf(v));
    case Case::bottomLeft:
      return bottomHalf(leftHalf(v));
    case Case::bottomRight:
      return bottomHalf(rightHalf(v));
    case Case::moveLeft:
      return shifted(f, -kMoveStep, 0);
    case Case::moveRight:
      return shifted(f, kMoveStep, 0);
    case Case::moveUp:
      return shifted(f, 0, -kMoveStep);
    case Case::moveDown:
      return shifted(f, 0, kMoveStep);
    case Case::custom:
    case Case::fullscreen:
    case Case::moveToOtherScreen:
      break;
  }
  // custom, fullscreen and moveToOtherScreen keep the current frame; resultOf and
  // layoutResultForMode handle them.
  return f;
}

// The same place and proportions on the next screen, shrunk to fit it.
std::optional<LayoutResult> onOtherScreen(Rect f, Rect v, const ScreenSnapshot& snapshot) {
  const auto& screens = snapshot.screens;
  // With fewer than two tracked screens there is nowhere else to go.
  if (snapshot.trackedScreenCount < 2) return std::nullopt;
  const auto current = std::find_if(screens.begin(), screens.end(),
                                    [&](const ScreenArea& s) { return s.visibleFrame == v; });
  if (current == screens.end()) return std::nullopt;
  // After the last screen the search wraps around to the first.
  const auto next = std::next(current) == screens.end() ? screens.begin() : std::next(current);
  const Rect u = next->visibleFrame;
  // The frame is carried over as ratios of the screen. For example, f = {100, 50, 400, 300} on v =
  // {0, 0, 1000, 600} onto u = {1000, 0, 2000, 1200} gives {1200, 100, 800, 600}. The size ratios
  // are capped at 1, but the position is not.
  const double rx = (f.x - v.x) / v.width;
  const double ry = (f.y - v.y) / v.height;
  const double rw = f.width / v.width;
  const double rh = f.height / v.height;
  return LayoutResult::framed({u.x + u.width * rx, u.y + u.height * ry, u.width * std::min(rw, 1.0),
                               u.height * std::min(rh, 1.0)});
}

LayoutResult resultOf(const LayoutMode& mode, Rect f, Rect v) {
  // A custom result takes precedence over the command's kind.
  if (mode.customResult()) return *mode.customResult();
  LayoutResult result = LayoutResult::framed(commandFrame(mode.kind(), f, v));
  result.isFullscreen = mode.kind() == Case::fullscreen;
  return result;
}

// A cell's place as fractions of the screen.
Rect unitRect(const RuleGrid& grid, int cell) {
  const double columns = grid.columns();
  const double rows = grid.rows();
  // Cells are numbered row by row: in a 3 × 2 grid, cell 4 is column 1, row 1, which gives {1/3,
  // 1/2, 1/3, 1/2}.
  return {(cell % grid.columns()) / columns, (cell / grid.columns()) / rows, 1 / columns, 1 / rows};
}

// Fixed position: the rectangle from the first selected cell to the last.
Rect spanOf(const RuleGrid& grid, int first, int last) {
  const int c1 = first % grid.columns();
  const int r1 = first / grid.columns();
  const int c2 = last % grid.columns();
  const int r2 = last / grid.columns();
  const double columns = grid.columns();
  const double rows = grid.rows();
  // The span includes the last cell: in a 4 × 2 grid, cells 1 to 6 give columns 1–2 and rows 0–1,
  // which is {0.25, 0, 0.5, 1}.
  return {c1 / columns, r1 / rows, (c2 + 1 - c1) / columns, (r2 + 1 - r1) / rows};
}

// The screen a rule lays out on: the one it names, else the window's, else the first.
std::optional<Rect> targetScreen(const ScreenSnapshot& snapshot, std::optional<Rect> windowScreen,
                                 const std::string& named) {
  const auto& screens = snapshot.screens;
  // A name that matches no screen's displayName falls through to the window's screen.
  if (!named.empty()) {
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const ScreenArea& s) { return s.displayName == named; });
    if (found != screens.end()) return found->visibleFrame;
  }
  if (windowScreen) return windowScreen;
  if (!screens.empty()) return screens.front().visibleFrame;
  return std::nullopt;
}

Rect placed(Rect unit, Rect s) {
  return {s.x + s.width * unit.x, s.y + s.height * unit.y, s.width * unit.width,
          s.height * unit.height};
}

}  // namespace

std::optional<LayoutResult> layoutResultForMode(const LayoutMode& mode, Rect current, Rect visible,
                                                const ScreenSnapshot& screens) {
  if (mode.kind() == Case::moveToOtherScreen) return onOtherScreen(current, visible, screens);
  LayoutResult result = resultOf(mode, current, visible);
  // Only the size is clamped to the visible frame, and this includes custom results; the position
  // is left as computed.
  result.w = std::min(result.w, visible.width);
  result.h = std::min(result.h, visible.height);
  return result;
}

std::optional<Rect> ruleArea(std::size_t index, const RuleMirror& rule) {
  const RuleGrid grid{rule.column, rule.row};
  if (!grid.fits()) return std::nullopt;
  const auto cells = grid.selectedCells(rule.value);
  if (cells.empty()) return std::nullopt;
  switch (rule.mode) {
    case kArrangedMode:
      // The index wraps around the selected cells: with 3 cells, index 4 uses cells[1].
      return unitRect(grid, cells[index % cells.size()]);
    case kFixedPositionMode:
      return spanOf(grid, cells.front(), cells.back());
    default:
      return std::nullopt;
  }
}

std::optional<LayoutResult> layoutResultForRule(const ScreenSnapshot& screens,
                                                std::optional<Rect> windowScreen, std::size_t index,
                                                const RuleMirror& rule) {
  const bool fullscreen = rule.mode == kAutoFullscreenMode;
  // A full-screen rule needs no grid area; it takes the whole target screen.
  const auto area = fullscreen ? std::optional<Rect>() : ruleArea(index, rule);
  if (!fullscreen && !area) return std::nullopt;
  const auto s = targetScreen(screens, windowScreen, rule.monitors);
  if (!s) return std::nullopt;
  // A full-screen result's frame is not applied; it carries the whole screen.
  LayoutResult result = LayoutResult::framed(fullscreen ? *s : placed(*area, *s));
  result.isFullscreen = fullscreen;
  return result;
}

std::optional<LayoutResult> layoutResultForRule(const ScreenFrames& frames, const ScreenRef& screen,
                                                std::size_t index, const RuleMirror& rule) {
  // When the window is on no screen, there is no window screen, so the rule falls back to the
  // first screen.
  const auto windowScreen = screen ? frames.visibleFrameOf(*screen) : std::nullopt;
  return layoutResultForRule(frames.screenSnapshot(), windowScreen, index, rule);
}

LayoutOperation operationForLayout(const ScreenFrames& frames, const LayoutMirror& layout,
                                   const WindowRef& window) {
  // Starts from the window's screen; a connected screen whose identity matches the stored monitors
  // replaces it, after passing through flippedRect.
  Rect s = frames.windowScreenVisibleFrame(*window);
  if (const auto remembered = frames.screenWithIdentity(layout.monitors)) {
    s = frames.flippedRect(remembered->visibleFrame);
  }
  // The stored fractions are scaled onto s: {0.5, 0, 0.5, 1} on {0, 25, 1440, 875} gives {720, 25,
  // 720, 875}.
  LayoutResult result = LayoutResult::framed(placed({layout.x, layout.y, layout.w, layout.h}, s));
  result.isFullscreen = layout.isFullscreen;
  result.originLayoutID = layout.id;
  return {result, window};
}

}  // namespace tilora
