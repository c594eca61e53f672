#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "x11/support/ChildProcess.h"

namespace tilora::testing {

// XDG folders of its own (settings, data, state, cache, runtime) for the built
// tilora program, kept across its runs in one test, and how to start it there.
class TiloraHome {
 public:
  // Whether the program has been through its first run here: a home that
  // has not shows the first-run window at the first start.
  enum class FirstRun { done, ahead };

  explicit TiloraHome(FirstRun firstRun = FirstRun::done);

  // The program on `display`; what it writes to standard error comes out of
  // its standard output, where the child process reads it.
  ChildProcess::Options program(const std::string& display) const;
  // Where the program keeps its object store.
  std::filesystem::path storeFile() const;
  // Where the running program listens for later ones.
  std::filesystem::path socketFile() const;
  // The program's settings file.
  std::filesystem::path defaultsFile() const;

 private:
  TempDir folder_;
};

}  // namespace tilora::testing
