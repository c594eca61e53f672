#include "ProcessSample.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tilora::bench {

namespace {

// The value of a "Name:   value kB" line of a status file; 0 when absent.
std::uint64_t statusValue(const std::filesystem::path& status, const std::string& name) {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1));
  }
  return 0;
}

// utime + stime (fields 14 and 15) of a stat file; the name in parentheses
// may hold spaces, so fields are counted after its closing parenthesis.
std::uint64_t cpuTicksOf(const std::filesystem::path& stat) {
  std::ifstream in(stat);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) throw std::runtime_error("cannot read " + stat.string());
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int number = 3; number < 14; ++number) fields >> field;
  std::uint64_t user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

// The first field of a schedstat file: nanoseconds on a CPU; 0 when it cannot be read.
std::uint64_t runNanosecondsOf(const std::filesystem::path& schedstat) {
  std::ifstream in(schedstat);
  std::uint64_t nanoseconds = 0;
  in >> nanoseconds;
  return nanoseconds;
}

}  // namespace

ProcessSample ProcessSample::of(pid_t pid) {
  const std::filesystem::path process = "/proc/" + std::to_string(pid);
  ProcessSample sample;
  sample.cpuTicks = cpuTicksOf(process / "stat");
  sample.residentKiB = statusValue(process / "status", "VmRSS");
  sample.anonymousKiB = statusValue(process / "status", "RssAnon");
  sample.fileKiB = statusValue(process / "status", "RssFile");
  sample.sharedMemoryKiB = statusValue(process / "status", "RssShmem");
  for (const auto& task : std::filesystem::directory_iterator(process / "task")) {
    sample.contextSwitches += statusValue(task.path() / "status", "voluntary_ctxt_switches") +
                              statusValue(task.path() / "status", "nonvoluntary_ctxt_switches");
    sample.runNanoseconds += runNanosecondsOf(task.path() / "schedstat");
    ++sample.threads;
  }
  return sample;
}

std::string ProcessSample::residentText() const {
  char text[128];
  std::snprintf(text, sizeof text, "%.1f MiB VmRSS (private %.1f, files %.1f, shared images %.1f)",
                residentKiB / 1024.0, anonymousKiB / 1024.0, fileKiB / 1024.0,
                sharedMemoryKiB / 1024.0);
  return text;
}

}  // namespace tilora::bench
