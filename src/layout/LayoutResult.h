#pragma once

#include <optional>

#include "platform/Geometry.h"
#include "platform/Uuid.h"
#include "store/RecordId.h"

namespace tilora {

// The target of one window: a frame in program coordinates, or full-screen mode.
struct LayoutResult {
  // Every result computed gets an identity of its own.
  Uuid id = Uuid::random();
  double w = 0;
  double h = 0;
  double x = 0;
  double y = 0;
  // Put the window into full-screen mode instead of applying the frame.
  bool isFullscreen = false;
  // The remembered layout record this result came from; none for commands and rules.
  std::optional<RecordId> originLayoutID;

  // A new result with this frame.
  static LayoutResult framed(Rect frame) {
    LayoutResult result;
    result.w = frame.width;
    result.h = frame.height;
    result.x = frame.x;
    result.y = frame.y;
    return result;
  }

  Rect frame() const { return {x, y, w, h}; }

  bool operator==(const LayoutResult&) const = default;
};

}  // namespace tilora
