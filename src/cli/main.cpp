// `tilora`: the command line. Help, the version and the commands to the
// running program are answered here, by a small program that starts in a
// millisecond or two; running Tilora itself — and the rules commands while
// no Tilora runs, which need its store — is the desktop program's work, which
// takes this process's place with the same arguments.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/CommandClient.h"

namespace tilora::cli {
namespace {

namespace fs = std::filesystem;

// The desktop program: installed under libexec, beside this one in a build.
fs::path desktopProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path folder = error ? fs::path(".") : self.parent_path();
  const fs::path installed = folder / TILORA_LIBEXEC_FROM_BIN / "tilora-desktop";
  return fs::exists(installed, error) ? installed : folder / "tilora-desktop";
}

// Only returns when the desktop program cannot be started.
int becomeDesktopProgram(char** argv) {
  const fs::path program = desktopProgram();
  ::execv(program.c_str(), argv);
  say("Cannot start " + program.string() + ": " + std::strerror(errno) + ".");
  return 1;
}

}  // namespace
}  // namespace tilora::cli

int main(int argc, char** argv) {
  using tilora::cli::becomeDesktopProgram;
  const auto status = tilora::cli::runCommandLine(
      argc, argv, [argv](const tilora::CommandLine::Send&) { return becomeDesktopProgram(argv); });
  return status ? *status : becomeDesktopProgram(argv);
}
