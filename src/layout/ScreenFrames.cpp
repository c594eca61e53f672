/*
 * Converts the root-window rectangles that the screen services report into program coordinates,
 * and uses them to decide which screen a window belongs to and to move windows. Screens come from
 * desktop_.screenServices, window positions and sizes from desktop_.windowFrames, and tracked
 * screens and windows from desktop_.observation, which may be absent and then yields no tracked
 * screen or window. screenOfWindow picks a window's tracked screen through screenHolding; the
 * relative-frame, in-screen-frame and applyWindowFrame methods all measure against that screen's
 * visible frame through visibleFrameOfWindowScreen.
 */
#include "layout/ScreenFrames.h"

#include <algorithm>
#include <cmath>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

// How far a frame may be from the centred layout and still count as it.
constexpr double kCentredTolerance = 5;

// Root-window coordinates to program coordinates, whose origin is the primary
// (first) screen's top-left corner.
Rect toProgram(Rect native, const std::vector<NativeScreen>& screens) {
  // With no screens there is no origin, so the rectangle comes back as given.
  if (screens.empty()) return native;
  // Only the origin moves: with the first screen at (100, 50), a native frame at (300, 80) becomes
  // (200, 30), its size unchanged.
  const Point origin = screens.front().frame.origin();
  return {native.x - origin.x, native.y - origin.y, native.width, native.height};
}

double overlapArea(Rect a, Rect b) {
  // Disjoint rectangles give a negative width or height, and rectangles that only touch give zero;
  // both count as no overlap.
  const double width = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
  const double height = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

bool isCentredLayout(Rect target, Rect visible) {
  const auto near = [](double a, double b) { return std::abs(a - b) < kCentredTolerance; };
  // The centred layout is half the visible width and height, inset by a quarter on each side: for
  // a visible frame 1000 × 800 at (0, 0), a target 500 × 400 at (250, 200) matches, since (250 −
  // 0) × 2 = 500. Each test must differ by less than 5.
  return near(visible.width * 0.5, target.width) && near(visible.height * 0.5, target.height) &&
         near((target.x - visible.x) * 2, target.width) &&
         near((target.y - visible.y) * 2, target.height);
}

// One axis of a window that did not take its target: an edge before the visible
// span moves to its start; an edge past its end moves back (to the middle for the
// centred layout); otherwise the window stays.
double pulledInside(double start, double length, double spanStart, double span, bool centred) {
  // With a span from 0 of length 1000, a window at 900 of length 300 ends at 1200: it moves to
  // 700, or to 350 when centred. A window at −20 moves to 0.
  if (start < spanStart) return spanStart;
  if (start + length > spanStart + span) {
    return centred ? spanStart + (span - length) * 0.5 : spanStart + span - length;
  }
  return start;
}

void logRaiseFailure(const TrackedWindow& window) {
  debugLog("frontmost window failed. valid: ", window.isValid() ? "true" : "false",
           ", window: ", window.identity().toString());
}

}  // namespace

Rect ScreenFrames::flippedRect(Rect native) const {
  return toProgram(native, desktop_.screenServices.screens());
}

std::optional<std::string> ScreenFrames::screenIdentity(const NativeScreen& screen) {
  if (!screen.displayNumber) return std::nullopt;
  return screen.displayUuid;
}

std::optional<std::string> ScreenFrames::screenIdentity(const TrackedScreen& screen) const {
  const auto native = nativeScreenOf(screen);
  if (!native) return std::nullopt;
  return screenIdentity(*native);
}

std::string ScreenFrames::screenDisplayName(const NativeScreen& screen) {
  return screen.localizedName;
}

std::optional<NativeScreen> ScreenFrames::screenWithIdentity(std::string_view identity) const {
  // An empty identity never matches, whatever the screens report.
  if (identity.empty()) return std::nullopt;
  for (const auto& screen : desktop_.screenServices.screens()) {
    // A screen without an identity yields an empty optional, which never equals the identity asked
    // for.
    if (screenIdentity(screen) == identity) return screen;
  }
  return std::nullopt;
}

std::optional<NativeScreen> ScreenFrames::nextScreen(const NativeScreen& screen) const {
  const auto screens = desktop_.screenServices.screens();
  const auto found = std::find_if(screens.begin(), screens.end(),
                                  [&](const NativeScreen& s) { return s.id == screen.id; });
  // Screens are matched by id alone, so a screen whose other fields changed is still found.
  if (found == screens.end()) return std::nullopt;
  const auto next = std::next(found);
  // Wraps around: with screens A, B and C, the screen after C is A; with one screen it is that
  // screen.
  return next == screens.end() ? screens.front() : *next;
}

std::optional<Rect> ScreenFrames::visibleFrameOf(const TrackedScreen& screen) const {
  const auto native = nativeScreenOf(screen);
  if (!native) return std::nullopt;
  return flippedRect(native->visibleFrame);
}

ScreenSnapshot ScreenFrames::screenSnapshot() const {
  ScreenSnapshot snapshot;
  const auto screens = desktop_.screenServices.screens();
  for (const auto& screen : screens) {
    // Each frame is shifted by the first screen of this same list, so the snapshot is consistent
    // even if the screens change afterwards.
    snapshot.screens.push_back(
        {screenDisplayName(screen), toProgram(screen.visibleFrame, screens)});
  }
  // Without an observation layer the tracked count stays 0.
  if (desktop_.observation) snapshot.trackedScreenCount = desktop_.observation->screens().size();
  return snapshot;
}

ScreenRef ScreenFrames::screenOfWindow(const TrackedWindow& window) const {
  const auto position = desktop_.windowFrames.position(window);
  // A window whose position cannot be read has no screen; its size is not even asked for.
  if (!position) return nullptr;
  // When only the size cannot be read, the tracked window's own frame supplies it.
  const auto size = desktop_.windowFrames.size(window).value_or(window.frame().size());
  const auto native = screenHolding(Rect::from(*position, size));
  // Without an observation layer there is no tracked screen, even when a native screen was found.
  if (!native || !desktop_.observation) return nullptr;
  for (const auto& tracked : desktop_.observation->screens()) {
    if (tracked->nativeScreen() == native->id) return tracked;
  }
  return nullptr;
}

Rect ScreenFrames::windowScreenVisibleFrame(const TrackedWindow& window) const {
  if (const auto screen = screenOfWindow(window)) {
    // A tracked screen without a display falls back to its application frame; a window on no
    // tracked screen falls back to the main screen's visible frame, and to an empty rectangle when
    // there is no main screen.
    return visibleFrameOf(*screen).value_or(screen->applicationFrame());
  }
  if (const auto main = desktop_.screenServices.mainScreen()) {
    return flippedRect(main->visibleFrame);
  }
  return {};
}

Rect ScreenFrames::windowFrame(const TrackedWindow& window) const {
  const auto position = desktop_.windowFrames.position(window);
  const auto size = desktop_.windowFrames.size(window);
  // Position and size are both taken from the window system or, when either is missing, both from
  // the tracked window's frame, never a mix of the two.
  if (position && size) return Rect::from(*position, *size);
  return window.frame();
}

Rect ScreenFrames::windowRelativeFrame(const TrackedWindow& window) const {
  const Rect f = windowFrame(window);
  // Without a visible frame the window's own frame is the reference, giving (0, 0, 1, 1). With f =
  // (100, 60, 400, 300) and v = (0, 0, 800, 600) the result is (0.125, 0.1, 0.5, 0.5).
  const Rect v = visibleFrameOfWindowScreen(window).value_or(f);
  return {(f.x - v.x) / v.width, (f.y - v.y) / v.height, f.width / v.width, f.height / v.height};
}

Rect ScreenFrames::windowFrameInScreen(const TrackedWindow& window) const {
  const auto position = desktop_.windowFrames.position(window);
  const auto size = desktop_.windowFrames.size(window);
  if (!position || !size) return window.frame();
  const auto visible = visibleFrameOfWindowScreen(window);
  if (!visible) return window.frame();
  // With the window at (300, 200) and the visible frame at (0, 30), the result's origin is (300,
  // 170).
  return {position->x - visible->x, position->y - visible->y, size->width, size->height};
}

Rect ScreenFrames::applyWindowFrame(Rect target, const TrackedWindow& window) {
  // A window already at the target is not moved at all.
  if (windowFrame(window) == target) return target;
  auto& frames = desktop_.windowFrames;
  frames.setFrame(window, target);

  // The frame is read back because the window may have taken only part of the target.
  const Rect current = windowFrame(window);
  const auto visible = visibleFrameOfWindowScreen(window);
  // Without a visible frame there is nothing to pull the window into, so it stays where it ended.
  if (!visible || current == target) return current;

  // The window would not take the target (a minimum size, for example): keep its
  // size and pull it back inside the visible frame.
  const bool centred = isCentredLayout(target, *visible);
  const Point corrected{
      pulledInside(current.x, current.width, visible->x, visible->width, centred),
      pulledInside(current.y, current.height, visible->y, visible->height, centred)};
  const Rect pulled = Rect::from(corrected, current.size());
  // The second move keeps the size the window accepted rather than the target's size.
  frames.setFrame(window, pulled);
  return pulled;
}

bool ScreenFrames::raiseWindow(const WindowRef& window) {
  return desktop_.windowFrames.setMain(*window);
}

void ScreenFrames::raiseWindowWithIdentity(const Uuid& identity) {
  if (!desktop_.observation) return;
  const auto windows = desktop_.observation->knownWindows();
  const auto found = std::find_if(windows.begin(), windows.end(), [&](const WindowRef& window) {
    return window->identity() == identity;
  });
  if (found == windows.end()) return;
  // A failed raise is only logged; nothing is retried.
  if (!raiseWindow(*found)) logRaiseFailure(**found);
}

std::optional<NativeScreen> ScreenFrames::nativeScreenOf(const TrackedScreen& screen) const {
  const auto id = screen.nativeScreen();
  // A tracked screen with no native screen id has no display.
  if (!id) return std::nullopt;
  for (const auto& native : desktop_.screenServices.screens()) {
    if (native.id == *id) return native;
  }
  return std::nullopt;
}

std::optional<NativeScreen> ScreenFrames::screenHolding(Rect frame) const {
  const auto screens = desktop_.screenServices.screens();
  const NativeScreen* most = nullptr;
  double mostArea = 0;
  for (const auto& screen : screens) {
    const double area = overlapArea(toProgram(screen.frame, screens), frame);
    // Only a positive overlap counts, and the strict comparison keeps the earlier screen on a tie.
    if (area > mostArea) {
      most = &screen;
      mostArea = area;
    }
  }
  if (most) return *most;
  // Reached when no screen overlaps the frame, as for a 0 × 0 window; such a window at (10, 10)
  // has its centre at (10, 10).
  const Point centre{frame.x + frame.width * 0.5, frame.y + frame.height * 0.5};
  const auto holding = std::find_if(screens.begin(), screens.end(), [&](const NativeScreen& s) {
    return toProgram(s.frame, screens).contains(centre);
  });
  if (holding != screens.end()) return *holding;
  // The last resort, which is itself empty when there is no main screen.
  return desktop_.screenServices.mainScreen();
}

std::optional<Rect> ScreenFrames::visibleFrameOfWindowScreen(const TrackedWindow& window) const {
  const auto screen = screenOfWindow(window);
  if (!screen) return std::nullopt;
  return visibleFrameOf(*screen);
}

}  // namespace tilora
