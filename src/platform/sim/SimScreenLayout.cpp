/*
 * Keeps the simulated desktop's screens in order and converts root-window coordinates to program
 * coordinates. Program coordinates put the first native screen's top-left corner at zero. Each
 * change to the native screens calls `relocate`, which recomputes every native screen's
 * application frame from its visible frame. Tracked screens keep the frame they were given.
 * Lookups by id find only native screens.
 */
#include "platform/sim/SimScreenLayout.h"

#include <algorithm>

#include "platform/Uuid.h"

namespace tilora {

namespace {

// Writes the number big-endian into the last four of the sixteen bytes. For example, 0x01020304
// fills bytes 12 to 15 with 01 02 03 04.
std::string uuidForDisplayNumber(std::uint32_t number) {
  Uuid::Bytes bytes{};
  for (std::size_t i = 0; i < 4; ++i) bytes[15 - i] = static_cast<std::uint8_t>(number >> (8 * i));
  return Uuid(bytes).toString();
}

// For example, {0,0,100,100} and {50,50,100,100} overlap 50 by 50, which gives 2500. Rectangles
// that only touch give 0.
double overlapArea(Rect a, Rect b) {
  const double width = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
  const double height = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::shared_ptr<SimScreen> SimScreenLayout::add(const ScreenSpec& spec) {
  NativeScreen native;
  // Ids keep increasing and are not reused after a removal.
  native.id = nextId_++;
  native.frame = spec.frame;
  native.visibleFrame = spec.visibleFrame.value_or(spec.frame);
  native.localizedName = spec.name.empty() ? "Display " + std::to_string(native.id) : spec.name;
  native.displayNumber = spec.displayNumber;
  native.displayUuid = spec.displayUuid;
  // A display UUID is derived only when none was given and a number exists; otherwise it stays
  // empty.
  if (native.displayUuid.empty() && spec.displayNumber) {
    native.displayUuid = uuidForDisplayNumber(*spec.displayNumber);
  }
  auto screen = std::make_shared<SimScreen>(std::move(native));
  screens_.push_back(screen);
  // The new screen may be the first native one and so set the origin, so every application frame
  // is recomputed.
  relocate();
  return screen;
}

// A tracked screen is not relocated: its frame is already in program coordinates and `relocate`
// skips it.
std::shared_ptr<SimScreen> SimScreenLayout::addTracked(Rect applicationFrame) {
  auto screen = std::make_shared<SimScreen>(applicationFrame);
  screens_.push_back(screen);
  return screen;
}

bool SimScreenLayout::change(ScreenId id, Rect frame, std::optional<Rect> visibleFrame) {
  auto screen = find(id);
  if (!screen) return false;
  // `find` returns only screens with a native part, so `native_` is set here.
  screen->native_->frame = frame;
  screen->native_->visibleFrame = visibleFrame.value_or(frame);
  relocate();
  return true;
}

bool SimScreenLayout::remove(ScreenId id) {
  auto screen = find(id);
  if (!screen) return false;
  // Removing the primary makes the next native screen the origin, which moves every application
  // frame.
  std::erase(screens_, screen);
  relocate();
  return true;
}

std::vector<NativeScreen> SimScreenLayout::nativeScreens() const {
  std::vector<NativeScreen> natives;
  for (const auto& screen : screens_) {
    if (screen->native_) natives.push_back(*screen->native_);
  }
  return natives;
}

std::optional<NativeScreen> SimScreenLayout::nativeScreen(ScreenId id) const {
  auto screen = find(id);
  if (!screen) return std::nullopt;
  return screen->native_;
}

Point SimScreenLayout::origin() const {
  for (const auto& screen : screens_) {
    // The first native screen in the list is the primary; tracked screens never set the origin.
    if (screen->native_) return screen->native_->frame.origin();
  }
  // With no native screen, the origin is the zero point and coordinates pass through unchanged.
  return {};
}

std::optional<NativeScreen> SimScreenLayout::screenMostOverlapping(Rect rect) const {
  std::optional<NativeScreen> best;
  double bestArea = 0;
  for (const auto& native : nativeScreens()) {
    // Native frames are converted to program coordinates first, because `rect` is in program
    // coordinates.
    const double area = overlapArea(toProgram(native.frame), rect);
    // The strict comparison keeps the earlier screen on a tie and never picks a screen with zero
    // overlap.
    if (area > bestArea) {
      best = native;
      bestArea = area;
    }
  }
  return best;
}

Rect SimScreenLayout::toProgram(Rect root) const {
  const Point o = origin();
  // For example, with the origin at (100,50), a root rect at (300,80) becomes (200,30) with the
  // same size.
  return {root.x - o.x, root.y - o.y, root.width, root.height};
}

std::shared_ptr<SimScreen> SimScreenLayout::find(ScreenId id) const {
  auto found = std::find_if(screens_.begin(), screens_.end(), [id](const auto& screen) {
    return screen->native_ && screen->native_->id == id;
  });
  return found == screens_.end() ? nullptr : *found;
}

void SimScreenLayout::relocate() {
  for (const auto& screen : screens_) {
    // The application frame is the visible frame, so areas outside the visible frame stay out of
    // it.
    if (screen->native_) screen->applicationFrame_ = toProgram(screen->native_->visibleFrame);
  }
}

}  // namespace tilora
