/*
 * Plain value copy of a stored layout together with its id, comparable field by field.
 */
#pragma once

#include <cstdint>
#include <string>

#include "store/Entities.h"

namespace tilora {

// A value copy of a remembered window frame.
struct LayoutMirror {
  RecordId id;
  std::string bundleID;
  double w = 0;
  double h = 0;
  double x = 0;
  double y = 0;
  std::int32_t index = 0;
  bool isFullscreen = false;
  std::string monitors;
  std::string windowTitles;

  // A missing bundle identifier, monitor list or window-title list becomes an empty string, so a
  // mirror cannot tell absent from empty.
  static LayoutMirror from(const RecordId& id, const Layout& layout) {
    return {id,
            layout.bundleID.value_or(""),
            layout.w,
            layout.h,
            layout.x,
            layout.y,
            layout.index,
            layout.isFullscreen,
            layout.monitors.value_or(""),
            layout.windowTitles.value_or("")};
  }

  bool operator==(const LayoutMirror&) const = default;
};

}  // namespace tilora
