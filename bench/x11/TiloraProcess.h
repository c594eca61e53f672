#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BenchDesktop.h"
#include "store/CoreDataUtils.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/TiloraHome.h"

namespace tilora::bench {

// The real program (build/…/tilora) on a bench desktop, with every XDG folder
// in the desktop's temporary folder: its store is written by `seed` before it
// starts, and its user defaults say that the first run is over. Ended
// (SIGTERM) with the object.
class TiloraProcess {
 public:
  using Clock = std::chrono::steady_clock;
  using Seed = std::function<void(CoreDataUtils& store)>;

  enum class Log { off, debug };

  // With Log::debug the program's debug log is on and its standard error is
  // read with readLogLine.
  TiloraProcess(const BenchDesktop& desktop, const Seed& seed, Log log = Log::off);

  pid_t pid() const { return pid_; }
  // When the program was about to be started.
  Clock::time_point started() const { return started_; }
  // The next line the program wrote to standard error; absent when none comes
  // before `timeout`. Only with Log::debug.
  std::optional<std::string> readLogLine(std::chrono::milliseconds timeout);

 private:
  static void seedStore(const testing::TiloraHome& home, const Seed& seed);

  std::unique_ptr<testing::ChildProcess> process_;
  pid_t pid_ = -1;
  Clock::time_point started_;
};

}  // namespace tilora::bench
