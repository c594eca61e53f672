/*
 * Checks TextFiles' whole-file read and atomic write on a real temporary folder. A successful
 * write replaces an existing, longer file completely, leaves no other entry beside it and gets the
 * permissions a new file would get under the process umask. Failed reads and writes answer with
 * nothing or false and put the path concerned into the problem text.
 */
#include "platform/posix/TextFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace tilora::testing {
namespace {

namespace fs = std::filesystem;

TEST(TextFilesTest, AWrittenFileReplacesTheOldOneWholeAndLeavesNothingBeside) {
  TempDir dir;
  const std::string file = (dir / "rules.json").string();
  writeFile(file, "the old rules, longer than the new ones");
  // The umask is pinned to 022 so that the 0644 check below does not depend on the runner's own
  // umask. It is restored right after the write.
  const mode_t mask = ::umask(022);
  std::string problem;
  const bool written = TextFiles::writeAtomically(file, "{\"rules\": []}\n", problem);
  ::umask(mask);
  ASSERT_TRUE(written) << problem;

  EXPECT_EQ(readFile(file), "{\"rules\": []}\n");
  EXPECT_EQ(TextFiles::read(file, problem), "{\"rules\": []}\n");
  int entries = 0;
  // Counting the folder's entries catches any temporary file left behind; rules.json must be the
  // only one.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  struct stat status = {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u) << "as umask 022 has a new file";
}

TEST(TextFilesTest, WhatCannotBeReadOrWrittenIsSaid) {
  TempDir dir;
  std::string problem;
  EXPECT_EQ(TextFiles::read((dir / "missing.json").string(), problem), std::nullopt);
  EXPECT_NE(problem.find("missing.json"), std::string::npos) << problem;

  problem.clear();
  const std::string inMissingFolder = (dir / "no-folder" / "rules.json").string();
  EXPECT_FALSE(TextFiles::writeAtomically(inMissingFolder, "{}", problem));
  EXPECT_NE(problem.find(inMissingFolder), std::string::npos) << problem;

  // A folder where the file should go stays, and no temporary file is left.
  problem.clear();
  fs::create_directory(dir / "taken");
  // The target path is an existing directory, so the write must fail rather than replace it.
  EXPECT_FALSE(TextFiles::writeAtomically((dir / "taken").string(), "{}", problem));
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  // Only the taken folder itself may remain in the temporary folder.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace tilora::testing
