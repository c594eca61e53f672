#pragma once

#include <string>

#include "LatencyStats.h"
#include "MoveStats.h"

namespace tilora::bench {

// One path's figures for new windows: from creation to the target frame, from
// creation to the first showing, and the moves after that.
struct PathStats {
  explicit PathStats(const std::string& name)
      : placed("created -> at target: " + name), shown("created -> shown: " + name), moves(name) {}

  LatencyStats placed;
  LatencyStats shown;
  MoveStats moves;
};

}  // namespace tilora::bench
