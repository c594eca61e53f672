#pragma once

#include <optional>
#include <string>

#include "FrameWatcher.h"
#include "LatencyStats.h"
#include "MoveStats.h"

namespace tilora::bench {

// One path's figures for new windows: from the start (the window's creation,
// or its map request for a window made earlier) to the target frame, from the
// start to the first showing, and the moves after that.
struct PathStats {
  explicit PathStats(const std::string& name, const std::string& start = "created")
      : placed(start + " -> at target: " + name),
        shown(start + " -> shown: " + name),
        moves(name) {}

  // One window: when it started, when it reached the target and how it
  // showed; a missing time counts as missed.
  void add(const std::optional<Clock::time_point>& created,
           const std::optional<Clock::time_point>& reached,
           const std::optional<FrameWatcher::Showing>& showing) {
    if (reached && created) {
      placed.add(*reached - *created);
    } else {
      placed.addMissed();
    }
    if (showing && created) {
      shown.add(showing->mapped - *created);
      moves.add(showing->moves);
    } else {
      shown.addMissed();
      moves.addUnseen();
    }
  }

  LatencyStats placed;
  LatencyStats shown;
  MoveStats moves;
};

}  // namespace tilora::bench
