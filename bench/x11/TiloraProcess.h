#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>

#include "BenchDesktop.h"
#include "store/CoreDataUtils.h"
#include "x11/support/ChildProcess.h"

namespace tilora::bench {

// The real program (build/…/tilora) on a bench desktop, with every XDG folder
// in the desktop's temporary folder: its store is written by `seed` before it
// starts. Ended (SIGTERM) with the object.
class TiloraProcess {
 public:
  using Seed = std::function<void(CoreDataUtils& store)>;

  TiloraProcess(const BenchDesktop& desktop, const Seed& seed);

  pid_t pid() const { return pid_; }

 private:
  static void seedStore(const BenchDesktop& desktop, const Seed& seed);

  std::unique_ptr<testing::ChildProcess> process_;
  pid_t pid_ = -1;
};

}  // namespace tilora::bench
