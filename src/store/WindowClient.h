#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arch/Effect.h"
#include "platform/Geometry.h"
#include "store/CoreDataUtils.h"
#include "store/LayoutMirror.h"
#include "store/RecordId.h"

namespace tilora {

// The layout store's access to remembered window frames. Records are keyed by
// application, window title and monitor; frames are fractions of the visible
// frame of the screen named by `monitors`.
struct WindowClient {
  // The record a new window is restored from: an unbound record with the same
  // title and monitor, or a new one (started from an unbound record of the
  // application when there is one). `usedRecords` are bound to open windows.
  std::function<Effect<LayoutMirror>(
      const std::string& bundle, const std::vector<RecordId>& usedRecords, const std::string& title,
      const std::string& monitors, const Rect& frame)>
      matchLayout;
  // What matchLayout would give, with nothing stored: the record that
  // matches, else the record it would store (with no id).
  std::function<Effect<LayoutMirror>(
      const std::string& bundle, const std::vector<RecordId>& usedRecords, const std::string& title,
      const std::string& monitors, const Rect& frame)>
      peekLayout;

  // Writes a bound window's frame, title, monitor and full-screen flag to its
  // record and merges away the application's other records with that title and
  // monitor. Emits nothing for an empty title, a vanished record or no change.
  std::function<Effect<LayoutMirror>(const RecordId& record, const Rect& frame, bool fullScreen,
                                     const std::string& title, const std::string& bundle,
                                     const std::string& monitors)>
      updateLayout;

  static WindowClient live(CoreDataUtils& data);
};

}  // namespace tilora
