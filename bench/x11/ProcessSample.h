#pragma once

#include <sys/types.h>

#include <cstdint>

namespace tilora::bench {

// What /proc tells of a running process at one moment.
struct ProcessSample {
  // User plus system CPU time of all its threads, in clock ticks.
  std::uint64_t cpuTicks = 0;
  // Voluntary and involuntary context switches of all its threads: each
  // wake-up of a thread counts at least once.
  std::uint64_t contextSwitches = 0;
  std::uint64_t residentKiB = 0;
  int threads = 0;

  static ProcessSample of(pid_t pid);
};

}  // namespace tilora::bench
