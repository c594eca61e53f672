/*
 * Checks the POSIX crash handler with death tests. After install(), an abort or a null write
 * leaves one crash- report in a folder that did not exist before, naming the signal and the time
 * and giving a backtrace. The process still dies by that same signal. install() fails when the
 * folder cannot be made.
 */
#include "platform/posix/CrashHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace tilora::testing {
namespace {

// Lists every entry, and returns an empty list when the folder was never made.
std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> reports;
  if (!std::filesystem::exists(folder)) return reports;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    reports.push_back(entry.path());
  }
  return reports;
}

int crashWithNullWrite() {
  // volatile keeps the compiler from dropping the write through the null pointer.
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return *nowhere;
}

TEST(CrashHandlerTest, ACrashWritesAReportAndStillEndsBySignal) {
  struct Case {
    const char* what;
    int signal;
    std::string line;
  };
  for (const Case& c : {Case{"abort", SIGABRT, "signal: 6 (SIGABRT)"},
                        Case{"null write", SIGSEGV, "signal: 11 (SIGSEGV)"}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto folder = dir / "state" / "tilora" / "crashes";
    // EXPECT_EXIT runs the block in a child process, and the report the child writes stays on disk
    // for the parent to read. KilledBySignal matches only if the handler ends the child by the
    // original signal rather than by exiting.
    EXPECT_EXIT(
        {
          CrashHandler::install(folder);
          if (c.signal == SIGABRT) std::abort();
          crashWithNullWrite();
        },
        ::testing::KilledBySignal(c.signal), "");

    auto reports = reportsIn(folder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].filename().string().rfind("crash-", 0), 0u);
    const std::string report = readFile(reports[0]);
    EXPECT_NE(report.find("Tilora crashed\n" + c.line + "\ntime: "), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    // The backtrace has frames after its heading.
    EXPECT_GT(report.size(), report.find("backtrace:\n") + 20);
  }
}

TEST(CrashHandlerTest, RefusesAFolderThatCannotBeMade) {
  TempDir dir;
  writeFile(dir / "taken", "a file, not a folder");
  // A plain file stands where a folder is needed, so making the path fails and install() returns
  // false.
  EXPECT_FALSE(CrashHandler::install(dir / "taken" / "crashes"));
}

}  // namespace
}  // namespace tilora::testing
