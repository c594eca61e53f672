#include "TiloraProcess.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tilora::bench {

namespace {

constexpr int kPidDescriptor = 3;
constexpr std::chrono::seconds kStartTimeout{10};

}  // namespace

TiloraProcess::TiloraProcess(const BenchDesktop& desktop, const Seed& seed, Log log) {
  seedStore(desktop, seed);
  for (const char* folder : {"config", "state", "cache", "runtime", "no-data-dirs"}) {
    std::filesystem::create_directories(desktop / folder);
  }
  chmod((desktop / "runtime").c_str(), 0700);
  endFirstRun(desktop);
  const bool debug = log == Log::debug;
  started_ = Clock::now();
  // The shell tells its process id and becomes the program: that id is the program's.
  // With the debug log, the program's standard error goes down the same pipe.
  process_ = std::make_unique<testing::ChildProcess>(testing::ChildProcess::Options{
      .arguments = {"sh", "-c",
                    debug ? "echo $$ >&3; exec \"$0\" 2>&3" : "echo $$ >&3; exec \"$0\"",
                    TILORA_PROGRAM},
      .environment = {{"TILORA_DEBUG", debug ? "1" : "0"},
                      {"DISPLAY", desktop.display()},
                      {"XDG_DATA_HOME", (desktop / "data").string()},
                      {"XDG_DATA_DIRS", (desktop / "no-data-dirs").string()},
                      {"XDG_CONFIG_HOME", (desktop / "config").string()},
                      {"XDG_STATE_HOME", (desktop / "state").string()},
                      {"XDG_CACHE_HOME", (desktop / "cache").string()},
                      {"XDG_RUNTIME_DIR", (desktop / "runtime").string()}},
      .reportDescriptor = kPidDescriptor});
  const auto pid = process_->readReport(kStartTimeout);
  if (!pid) throw std::runtime_error("tilora did not start");
  pid_ = static_cast<pid_t>(std::stol(*pid));
}

std::optional<std::string> TiloraProcess::readLogLine(std::chrono::milliseconds timeout) {
  return process_->readReport(timeout);
}

void TiloraProcess::seedStore(const BenchDesktop& desktop, const Seed& seed) {
  const auto file = desktop / "data" / "tilora" / "Tilora3.sqlite";
  std::filesystem::create_directories(file.parent_path());
  CoreDataUtils store(file);
  seed(store);
}

// The first-run window is shown until the defaults hold this key; what the
// program wrote to the file on an earlier start stays.
void TiloraProcess::endFirstRun(const BenchDesktop& desktop) {
  const auto file = desktop / "config" / "tilora" / "defaults.json";
  if (std::filesystem::exists(file)) return;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "{\"hasRequestdPromission\": true}\n";
}

}  // namespace tilora::bench
