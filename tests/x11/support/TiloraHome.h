#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "x11/support/ChildProcess.h"

namespace tilora::testing {

// XDG folders (settings, data, state, cache, runtime) for the built tilora
// program, kept across its runs, and how to start it there.
class TiloraHome {
 public:
  // Whether the program has been through its first run here: a home that
  // has not shows the first-run window at the first start.
  enum class FirstRun { done, ahead };

  // In a temporary folder of its own.
  explicit TiloraHome(FirstRun firstRun = FirstRun::done);
  // In `root`, which outlives the home; a settings file already there (from
  // an earlier run) is kept as it is.
  TiloraHome(std::filesystem::path root, FirstRun firstRun);

  // The program on `display`; what it writes to standard error comes out of
  // its standard output, where the child process reads it.
  ChildProcess::Options program(const std::string& display) const;
  // The program with `arguments`, a command to a running one; standard error
  // comes out of its standard output as above.
  ChildProcess::Options command(const std::string& display,
                                const std::vector<std::string>& arguments) const;
  // The XDG variables that point the program at these folders.
  std::vector<std::pair<std::string, std::string>> environment() const;
  // Where the program keeps its object store.
  std::filesystem::path storeFile() const;
  // Where the running program listens for later ones.
  std::filesystem::path socketFile() const;
  // The program's settings file.
  std::filesystem::path defaultsFile() const;

 private:
  void makeFolders(FirstRun firstRun) const;

  std::optional<TempDir> temporary_;
  std::filesystem::path root_;
};

}  // namespace tilora::testing
