/*
 * Collects one path's latencies in milliseconds and misses, and prints them as a fixed-width table
 * row with nearest-rank percentiles.
 */
#include "LatencyStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tilora::bench {

void LatencyStats::add(std::chrono::steady_clock::duration latency) {
  milliseconds_.push_back(std::chrono::duration<double, std::milli>(latency).count());
}

double LatencyStats::percentile(int p) const {
  if (milliseconds_.empty()) return 0;
  auto sorted = milliseconds_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: with 10 samples, p90 gives rank 9, the ninth smallest; p0 gives rank 0, clamped
  // to 1, the minimum; p100 gives the maximum.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string LatencyStats::heading() {
  char line[160];
  // The heading and the row share these column widths, so the columns line up.
  std::snprintf(line, sizeof line, "%-44s %5s %7s %9s %9s %9s %9s %6s", "path (ms)", "runs",
                "median", "p10", "p90", "min", "max", "missed");
  return line;
}

std::string LatencyStats::row() const {
  char line[160];
  std::snprintf(line, sizeof line, "%-44s %5zu %7.2f %9.2f %9.2f %9.2f %9.2f %6zu", name_.c_str(),
                milliseconds_.size(), median(), percentile(10), percentile(90), percentile(0),
                percentile(100), missed_);
  return line;
}

}  // namespace tilora::bench
