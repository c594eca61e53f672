/*
 * Counts windows and their moves, and formats the table's heading and one path's row in matching
 * fixed-width columns.
 */
#include "MoveStats.h"

#include <cstdio>

namespace tilora::bench {

void MoveStats::add(int moves) {
  ++windows_;
  moves_ += moves;
  if (moves > 0) ++moved_;
}

std::string MoveStats::heading() {
  char line[160];
  std::snprintf(line, sizeof line, "%-44s %7s %11s %7s %6s", "moves after shown", "windows",
                "mean moves", "moved", "unseen");
  return line;
}

std::string MoveStats::row() const {
  char line[160];
  // `%6.0f%%` takes seven characters, the width of the heading's "moved" column: 3 moved of 4
  // windows prints "    75%".
  std::snprintf(line, sizeof line, "%-44s %7zu %11.2f %6.0f%% %6zu", name_.c_str(), windows_,
                mean(), 100 * movedShare(), unseen_);
  return line;
}

}  // namespace tilora::bench
