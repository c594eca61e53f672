#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tilora::bench {

// Latencies of one measured path, in milliseconds, and the repetitions that
// never reached their target.
class LatencyStats {
 public:
  explicit LatencyStats(std::string name) : name_(std::move(name)) {}

  void add(std::chrono::steady_clock::duration latency);
  void addMissed() { ++missed_; }

  double median() const { return percentile(50); }
  // The table's heading line, then one line per path.
  static std::string heading();
  std::string row() const;

 private:
  // The p-th percentile (nearest rank) of the samples; 0 without samples.
  double percentile(int p) const;

  std::string name_;
  std::vector<double> milliseconds_;
  std::size_t missed_ = 0;
};

}  // namespace tilora::bench
