#include "TiloraProcess.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tilora::bench {

namespace {

constexpr int kPidDescriptor = 3;
constexpr std::chrono::seconds kStartTimeout{10};

}  // namespace

TiloraProcess::TiloraProcess(const BenchDesktop& desktop, const Seed& seed) {
  seedStore(desktop, seed);
  for (const char* folder : {"config", "state", "cache", "runtime", "no-data-dirs"}) {
    std::filesystem::create_directories(desktop / folder);
  }
  chmod((desktop / "runtime").c_str(), 0700);
  // The shell tells its process id and becomes the program: that id is the program's.
  process_ = std::make_unique<testing::ChildProcess>(testing::ChildProcess::Options{
      .arguments = {"sh", "-c", "echo $$ >&3; exec \"$0\"", TILORA_PROGRAM},
      .environment = {{"DISPLAY", desktop.display()},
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

void TiloraProcess::seedStore(const BenchDesktop& desktop, const Seed& seed) {
  const auto file = desktop / "data" / "tilora" / "Tilora3.sqlite";
  std::filesystem::create_directories(file.parent_path());
  CoreDataUtils store(file);
  seed(store);
}

}  // namespace tilora::bench
