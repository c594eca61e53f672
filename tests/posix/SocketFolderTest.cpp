/*
 * Checks SocketFolder::prepare, which returns no problem when the folder is ready and a message
 * otherwise. A missing folder is made with mode 0700, and a folder of the user's with a wider mode
 * is narrowed to 0700 with its contents kept. A symlink, a file or another user's folder is
 * refused and left unchanged. defaultFolder() is checked against XDG_RUNTIME_DIR and its fallback
 * under /tmp.
 */
#include "platform/posix/SocketFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace tilora::testing {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
  struct stat status = {};
  // lstat reports on a symlink itself rather than its target; 07777 keeps the permission, setuid,
  // setgid and sticky bits, and 0 is returned for a path that cannot be read.
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(SocketFolderTest, AMissingFolderIsMadeForTheUserAlone) {
  TempDir dir;
  EXPECT_EQ(SocketFolder::prepare(dir / "tilora"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(dir / "tilora"));
  EXPECT_EQ(modeOf(dir / "tilora"), 0700u);
}

TEST(SocketFolderTest, AFolderOfOursOthersMayEnterIsTightened) {
  TempDir dir;
  fs::create_directory(dir / "tilora");
  ASSERT_EQ(::chmod((dir / "tilora").c_str(), 0755), 0);
  // A file inside shows that tightening the mode does not empty the folder.
  writeFile(dir / "tilora" / "kept", "x");

  EXPECT_EQ(SocketFolder::prepare(dir / "tilora"), std::nullopt);
  EXPECT_EQ(modeOf(dir / "tilora"), 0700u);
  EXPECT_TRUE(fs::exists(dir / "tilora" / "kept"));
}

TEST(SocketFolderTest, WhatIsNotAFolderOfOursIsRefusedAndLeftAsItIs) {
  TempDir dir;
  fs::create_directory(dir / "elsewhere");
  ASSERT_EQ(::chmod((dir / "elsewhere").c_str(), 0755), 0);
  // A link to a folder the user owns is refused all the same, since the link is not itself a
  // folder.
  fs::create_directory_symlink(dir / "elsewhere", dir / "link");
  writeFile(dir / "file", "the user's file");
  for (const char* name : {"link", "file"}) {
    SCOPED_TRACE(name);
    const auto problem = SocketFolder::prepare(dir / name);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find((dir / name).string() + " is in the way"), std::string::npos)
        << *problem;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  // The link's target keeps 0755, so prepare did not follow the link to change it.
  EXPECT_EQ(modeOf(dir / "elsewhere"), 0755u);
  EXPECT_EQ(readFile(dir / "file"), "the user's file");
}

TEST(SocketFolderTest, AnotherUsersFolderIsRefusedAndLeftAsItIs) {
  // Handing a folder to another user needs chown, which only root may do.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  TempDir dir;
  fs::create_directory(dir / "tilora");
  ASSERT_EQ(::chown((dir / "tilora").c_str(), kNobody, kNobody), 0);
  // Mode 0777 would be narrowed if prepare took the folder as the user's, so an unchanged mode
  // shows the refusal came first.
  ASSERT_EQ(::chmod((dir / "tilora").c_str(), 0777), 0);

  const auto problem = SocketFolder::prepare(dir / "tilora");
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("belongs to another user"), std::string::npos) << *problem;
  EXPECT_EQ(modeOf(dir / "tilora"), 0777u);
}

TEST(SocketFolderTest, TheFolderIsInTheRuntimeFolderOrElseInTheTemporaryOne) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = saved ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(SocketFolder::defaultFolder(), fs::path("/run/user/1000/tilora"));
  ::setenv("XDG_RUNTIME_DIR", "relative", 1);
  // A relative runtime folder is not used, the same as having none at all, and the fallback is
  // named with the real user id.
  const fs::path fallback = "/tmp/tilora-" + std::to_string(::getuid());
  EXPECT_EQ(SocketFolder::defaultFolder(), fallback);
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SocketFolder::defaultFolder(), fallback);
  // Puts the variable back as it was; the checks above use EXPECT rather than ASSERT, so this line
  // is always reached. If the variable was unset before, the unsetenv above leaves it unset.
  if (saved) ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

}  // namespace
}  // namespace tilora::testing
