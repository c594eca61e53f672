#pragma once

#include <optional>
#include <string>

#include "FrameWatcher.h"
#include "LatencyStats.h"
#include "MoveStats.h"

namespace tilora::bench {

// One path's figures for new windows: from creation to the target frame, from
// creation to the first showing, and the moves after that.
struct PathStats {
  explicit PathStats(const std::string& name)
      : placed("created -> at target: " + name), shown("created -> shown: " + name), moves(name) {}

  // One window: when it was created, when it reached the target and how it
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
