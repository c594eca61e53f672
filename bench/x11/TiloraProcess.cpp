#include "TiloraProcess.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tilora::bench {

namespace {

constexpr int kPidDescriptor = 3;
constexpr std::chrono::seconds kStartTimeout{10};

}  // namespace

// The first-run window is shown until the defaults say the first run is over;
// what the program wrote there on an earlier start stays.
TiloraProcess::TiloraProcess(const BenchDesktop& desktop, const Seed& seed, Log log) {
  const testing::TiloraHome home(desktop.folder(), testing::TiloraHome::FirstRun::done);
  seedStore(home, seed);
  std::filesystem::create_directories(desktop / "no-data-dirs");
  const bool debug = log == Log::debug;
  testing::ChildProcess::Options options{
      .arguments = {"sh", "-c",
                    debug ? "echo $$ >&3; exec \"$0\" 2>&3" : "echo $$ >&3; exec \"$0\"",
                    TILORA_PROGRAM},
      .environment = {{"TILORA_DEBUG", debug ? "1" : "0"},
                      {"DISPLAY", desktop.display()},
                      {"XDG_DATA_DIRS", (desktop / "no-data-dirs").string()}},
      .reportDescriptor = kPidDescriptor};
  for (auto& variable : home.environment()) options.environment.push_back(std::move(variable));
  started_ = Clock::now();
  // The shell tells its process id and becomes the program: that id is the program's.
  // With the debug log, the program's standard error goes down the same pipe.
  process_ = std::make_unique<testing::ChildProcess>(std::move(options));
  const auto pid = process_->readReport(kStartTimeout);
  if (!pid) throw std::runtime_error("tilora did not start");
  pid_ = static_cast<pid_t>(std::stol(*pid));
}

std::optional<std::string> TiloraProcess::readLogLine(std::chrono::milliseconds timeout) {
  return process_->readReport(timeout);
}

void TiloraProcess::seedStore(const testing::TiloraHome& home, const Seed& seed) {
  std::filesystem::create_directories(home.storeFile().parent_path());
  CoreDataUtils store(home.storeFile());
  seed(store);
}

}  // namespace tilora::bench
