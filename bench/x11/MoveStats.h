#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace tilora::bench {

// How often new windows of one path changed position or size after they were
// first shown, before they stood at their target: 0 means placed before seen.
class MoveStats {
 public:
  explicit MoveStats(std::string name) : name_(std::move(name)) {}

  void add(int moves);
  // A window that was never seen mapped.
  void addUnseen() { ++unseen_; }

  double mean() const { return windows_ == 0 ? 0 : double(moves_) / double(windows_); }
  // The share of windows that moved at least once after being shown.
  double movedShare() const { return windows_ == 0 ? 0 : double(moved_) / double(windows_); }
  // The table's heading line, then one line per path.
  static std::string heading();
  std::string row() const;

 private:
  std::string name_;
  std::size_t windows_ = 0;
  std::size_t moved_ = 0;
  std::size_t moves_ = 0;
  std::size_t unseen_ = 0;
};

}  // namespace tilora::bench
