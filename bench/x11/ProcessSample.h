#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace tilora::bench {

// What /proc tells of a running process at one moment.
struct ProcessSample {
  // User plus system CPU time of all its threads, in clock ticks.
  std::uint64_t cpuTicks = 0;
  // The time its threads have run on a CPU, to the nanosecond (schedstat);
  // threads that ended are not counted.
  std::uint64_t runNanoseconds = 0;
  // Voluntary and involuntary context switches of all its threads: each
  // wake-up of a thread counts at least once.
  std::uint64_t contextSwitches = 0;
  std::uint64_t residentKiB = 0;
  // The resident memory's parts: private, mapped files (code, fonts, icons),
  // and shared memory (the X server's shared images behind our windows).
  std::uint64_t anonymousKiB = 0;
  std::uint64_t fileKiB = 0;
  std::uint64_t sharedMemoryKiB = 0;
  int threads = 0;

  // "51.8 MiB VmRSS (private 20.1, files 15.3, shared images 16.4)".
  std::string residentText() const;

  static ProcessSample of(pid_t pid);
};

}  // namespace tilora::bench
