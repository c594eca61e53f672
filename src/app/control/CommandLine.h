#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/control/ControlRequest.h"

namespace tilora {

// What the words after `tilora` ask for: run the program, print the help or
// the version, send the running program a command, or nothing at all because
// they are not a command line Tilora understands.
struct CommandLine {
  struct Run {
    bool operator==(const Run&) const = default;
  };
  struct Help {
    bool operator==(const Help&) const = default;
  };
  struct Version {
    bool operator==(const Version&) const = default;
  };
  struct Send {
    ControlRequest request;
    // `rules import`: the file to read; `rules export`: the file to write,
    // empty for standard output. "-" is standard input or output.
    std::string file;
    bool operator==(const Send&) const = default;
  };
  // What is wrong, then the usage; for standard error, exit status 2.
  struct UsageError {
    std::string text;
    bool operator==(const UsageError&) const = default;
  };
  using Outcome = std::variant<Run, Help, Version, Send, UsageError>;

  // `arguments` as in argv, the program's name first.
  static Outcome parse(const std::vector<std::string>& arguments);
  // The commands and options, for --help and after a usage error.
  static std::string usage();
};

}  // namespace tilora
