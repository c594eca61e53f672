/*
 * Tests a launch-at-login switch that writes and removes a desktop entry under an autostart folder
 * inside a temporary configuration home. Each fixture builds a fresh TempDir and an
 * XdgLaunchAtLogin for a fixed absolute program path, then drives setEnabled and isEnabled and
 * reads the resulting file directly. setEnabled returns nullopt on success or a message string on
 * refusal or failure. The tests check that entries without the X-Tilora-Autostart mark are left
 * byte-for-byte unchanged, that a Hidden=true entry counts as disabled, and how execArgument
 * quotes reserved characters.
 */
#include "platform/xdg/XdgLaunchAtLogin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/Unprivileged.h"

namespace tilora {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A launch-at-login switch on a fresh configuration folder.
class XdgLaunchAtLoginTest : public ::testing::Test {
 protected:
  TempDir home;
  // Members initialise in declaration order, so home exists before launch and file use its path.
  // This program path has no reserved characters, so the first test can look for it verbatim on
  // the Exec line.
  XdgLaunchAtLogin launch{home.path(), "/opt/tilora/bin/tilora"};
  std::filesystem::path file = home / "autostart" / "tilora.desktop";
};

TEST_F(XdgLaunchAtLoginTest, EnablingWritesAnEntryWithTheAbsoluteProgramAndOurMark) {
  EXPECT_FALSE(launch.isEnabled());
  EXPECT_EQ(launch.setEnabled(true), std::nullopt);

  EXPECT_TRUE(launch.isEnabled());
  EXPECT_EQ(launch.file(), file);
  const std::string entry = readFile(file);
  // rfind with position 0 can only match at the start, so a result of 0 means the group header is
  // the entry's first line.
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
  // Each expected key is wrapped in newlines so that only a whole line matches. For example, an
  // Exec line with arguments appended would fail.
  for (const char* line : {"\nType=Application\n", "\nName=Tilora\n",
                           "\nExec=/opt/tilora/bin/tilora\n", "\nX-Tilora-Autostart=true\n"}) {
    EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
  }
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Masking with 0777 drops the file-type bits, leaving only the permission bits: owner read and
  // write, everyone else read.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // Only the entry is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(XdgLaunchAtLoginTest, DisablingRemovesOurEntryAndIsFineWhenNoneIsThere) {
  ASSERT_EQ(launch.setEnabled(true), std::nullopt);
  EXPECT_EQ(launch.setEnabled(false), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(launch.isEnabled());
  // A second disable, with no entry on disk, still succeeds, so disabling is idempotent.
  EXPECT_EQ(launch.setEnabled(false), std::nullopt);
}

TEST_F(XdgLaunchAtLoginTest, AnEntryWithoutOurMarkIsLeftAloneAndReportedAsNotOurs) {
  std::filesystem::create_directories(file.parent_path());
  const std::string foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
  writeFile(file, foreign);

  EXPECT_FALSE(launch.isEnabled());
  // Both directions are tried: disabling must not delete the foreign entry, and enabling must not
  // overwrite it.
  for (bool enabled : {false, true}) {
    auto problem = launch.setEnabled(enabled);
    ASSERT_TRUE(problem.has_value()) << enabled;
    EXPECT_NE(problem->find("not made by Tilora"), std::string::npos) << *problem;
    EXPECT_EQ(readFile(file), foreign);
  }
}

TEST_F(XdgLaunchAtLoginTest, OurEntryMarkedHiddenDoesNotCountAndIsRewrittenWhenEnabled) {
  std::filesystem::create_directories(file.parent_path());
  // This entry carries our mark but is hidden, so isEnabled reports false. Enabling succeeds, and
  // afterwards the entry counts as enabled.
  writeFile(file,
            "[Desktop Entry]\nType=Application\nExec=/x\nX-Tilora-Autostart=true\n"
            "Hidden=true\n");
  EXPECT_FALSE(launch.isEnabled());
  EXPECT_EQ(launch.setEnabled(true), std::nullopt);
  EXPECT_TRUE(launch.isEnabled());
}

TEST(XdgLaunchAtLoginExecTest, ReservedCharactersAreQuotedAndEscapedTwice) {
  struct Case {
    std::string path;
    std::string exec;
  };
  // Worked cases: spaces only add surrounding quotes. The C++ literal for the dollar case is the
  // text "/opt/a\\$b/tilora": the dollar first gets one backslash, and that backslash is doubled
  // again. A single backslash ends up as four. Percent is doubled to %% without adding quotes.
  const std::vector<Case> cases{
      {"/usr/bin/tilora", "/usr/bin/tilora"},
      {"/home/me/My Programs/tilora", "\"/home/me/My Programs/tilora\""},
      {"/opt/a$b/tilora", "\"/opt/a\\\\$b/tilora\""},
      {"/opt/say \"hi\"/tilora", "\"/opt/say \\\\\"hi\\\\\"/tilora\""},
      {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
      {"/opt/100%/tilora", "/opt/100%%/tilora"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XdgLaunchAtLogin::execArgument(c.path), c.exec) << c.path;
  }
}

TEST_F(XdgLaunchAtLoginTest, AProgramInAFolderWithSpacesIsQuotedInTheEntry) {
  // This switch uses the same home, so it writes the same file the fixture's file member points
  // at.
  XdgLaunchAtLogin spaced{home.path(), "/home/me/My Programs/tilora"};
  ASSERT_EQ(spaced.setEnabled(true), std::nullopt);
  EXPECT_NE(readFile(file).find("\nExec=\"/home/me/My Programs/tilora\"\n"), std::string::npos);
}

TEST_F(XdgLaunchAtLoginTest, FoldersThatCannotBeWrittenGiveAMessage) {
  std::filesystem::create_directories(file.parent_path());
  testing::asUserWithoutPrivileges(home.path(), [&] {
    // The autostart folder is made read-and-enter only, so the entry cannot be created inside it.
    // The result must be the folder-write message, with the switch still off.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    auto problem = launch.setEnabled(true);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("could not write to the folder"), std::string::npos) << *problem;
    EXPECT_FALSE(launch.isEnabled());

    // The now-empty autostart folder is removed and home is made read-only, so the folder itself
    // cannot be created. That failure gives a different message.
    std::filesystem::remove(file.parent_path());
    std::filesystem::permissions(
        home.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    problem = launch.setEnabled(true);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("could not create the folder"), std::string::npos) << *problem;
    std::filesystem::permissions(home.path(), std::filesystem::perms::owner_all);
  });
}

}  // namespace
}  // namespace tilora
