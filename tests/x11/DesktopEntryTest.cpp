#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/x11/ApplicationIdLookup.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

// The shipped desktop entry, installed as `cmake --install` does it (the
// entry in a data folder, the program on PATH — GIO passes over entries whose
// program is missing): the windows of the program, whose WM_CLASS Qt makes
// "tilora", "tilora", take the program's own id, which is the entry's.
TEST(DesktopEntryTest, TheProgramsWindowsTakeTheEntrysId) {
  testing::TempDir data;
  const auto applications = data / "applications";
  std::filesystem::create_directories(applications);
  std::filesystem::copy_file(TILORA_DESKTOP_ENTRY, applications / "tilora.desktop");
  std::filesystem::create_directories(data / "bin");
  testing::writeFile(data / "bin" / "tilora", "#!/bin/sh\n");
  std::filesystem::permissions(data / "bin" / "tilora", std::filesystem::perms::owner_all);
  const char* path = getenv("PATH");
  setenv("PATH", ((data / "bin").string() + ":" + (path ? path : "")).c_str(), 1);
  setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  setenv("XDG_DATA_DIRS", (data / "none").c_str(), 1);

  const ClientProperties window{.instanceName = "tilora", .className = "tilora"};
  EXPECT_EQ(applicationIdOf(window), "tilora.desktop");
}

}  // namespace
}  // namespace tilora
