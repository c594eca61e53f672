/*
 * Exercises DesktopWorkspace against real desktop entry files and environment variables. The tests
 * cover how it derives the application folders from the XDG variables, lists a folder, reads an
 * entry into an identifier and a localized name, locates an identifier, finds an icon and stamps a
 * folder for change detection. Most tests share one layout of temporary folders. ScopedEnvironment
 * lets a single test change variables and restore them afterwards. Two tests also hand the
 * workspace to AppCatalogue, together with a fixed list of running applications, to check the
 * combined listing and the icon fallback.
 */
#include "platform/xdg/DesktopWorkspace.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunningApplications.h"
#include "store/AppCatalogue.h"
#include "store/catalogue/AppInfoPrinting.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

namespace fs = std::filesystem;
using Apps = std::vector<AppInfo>;
using Paths = std::vector<std::string>;

// Sets an environment variable (or unsets it, for no value) for the life of the object.
class ScopedEnvironment {
 public:
  // The old value is saved only if the variable was set, so a variable that was unset is unset
  // again on destruction.
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnvironment() { set(old_); }
  // A copy would restore the saved value a second time.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

  // The pointer is kept rather than a copy of the name, so the name must outlive the object, as
  // the string literals passed here do.
  const char* name_;
  std::optional<std::string> old_;
};

// Real desktop entries in temporary XDG folders, with the environment pointing
// at them and German names asked for. GIO reads the XDG variables once per
// process and keeps what it finds in the folders, so every test of this file
// shares this one layout, made before the first lookup and never changed.
//
//   home/                 XDG_DATA_HOME, without an applications folder
//   local/applications/   the first data folder
//   system/applications/  the second, with a Utilities subfolder
//   missing/              the third, which does not exist
class DesktopFolders {
 public:
  // A function-local static is built on the first call and reused by every later one, so its files
  // and environment exist before any workspace in this file is used.
  static const DesktopFolders& get() {
    static const DesktopFolders folders;
    return folders;
  }

  fs::path local(const std::string& file = "") const {
    return root() / "local/applications" / file;
  }
  fs::path system(const std::string& file = "") const {
    return root() / "system/applications" / file;
  }
  const fs::path& root() const { return dir_.path(); }

 private:
  DesktopFolders() {
    fs::create_directories(root() / "home");
    fs::create_directories(system("Utilities"));
    fs::create_directories(local());
    // This user copy shadows the system's "Old Editor"; with LANGUAGE=de its German name is the
    // one read.
    write(local("org.example.Editor.desktop"),
          "Name=Text Editor\nName[de]=Texteditor\nExec=true %U\nIcon=accessories-text-editor\n");
    // This local copy only marks the identifier Hidden, which hides the system copy below as well.
    write(local("org.example.Masked.desktop"), "Hidden=true\n");
    write(system("org.example.Editor.desktop"), "Name=Old Editor\nExec=true\n");
    write(system("org.example.Masked.desktop"), "Name=Masked\nExec=true\n");
    write(system("org.example.Viewer.desktop"),
          "Name=image viewer\nName[fr]=Visionneuse\nExec=true\nIcon=/opt/viewer/viewer.png\n");
    // There is no Name key, so the expected name "true" is the file name of the program in Exec.
    write(system("org.example.Tool.desktop"), "Exec=\"/usr/bin/true\" --tool %F\n");
    // Only the group header and type are written, so the entry has no name and no Exec.
    write(system("org.example.Nameless.desktop"), "");
    // NoDisplay makes the entry readable but unlisted.
    write(system("org.example.Helper.desktop"), "Name=Helper\nExec=true\nNoDisplay=true\n");
    write(system("org.example.Hidden.desktop"), "Name=Hidden\nExec=true\nHidden=true\n");
    // Exec names a program that cannot be found, and the entry is then rejected.
    write(system("org.example.Gone.desktop"), "Name=Gone\nExec=tilora-test-no-such-program\n");
    // Type=Link rather than Application, so it is not read as an application entry.
    write(system("org.example.Link.desktop"), "Name=Link\nURL=file:///\n", "Link");
    // The file lacks the .desktop extension, so it never counts despite its valid content.
    write(system("notes.txt"), "Name=Notes\nExec=true\n");
    // In a subfolder, so its identifier gains the "Utilities-" prefix.
    write(system("Utilities/org.example.Console.desktop"), "Name=Console\nExec=true\n");

    // The data home has no applications folder, so none of the user's own entries is read.
    setenv("XDG_DATA_HOME", (root() / "home").c_str(), 1);
    // The third data folder is never created, to cover a search path entry that does not exist.
    const auto dataDirs = (root() / "local").string() + ":" + (root() / "system").string() + ":" +
                          (root() / "missing").string();
    setenv("XDG_DATA_DIRS", dataDirs.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root() / "config").c_str(), 1);
    // German is asked for, so Name[de] is chosen where present; the viewer's only translation is
    // French and falls back to Name.
    setenv("LANGUAGE", "de", 1);
  }

  // Each file starts with the Desktop Entry group and a Type, which is Application unless given,
  // as for the link.
  static void write(const fs::path& file, const std::string& keys,
                    const std::string& type = "Application") {
    testing::writeFile(file, "[Desktop Entry]\nType=" + type + "\n" + keys);
  }

  testing::TempDir dir_;
};

class DesktopWorkspaceTest : public ::testing::Test {
 protected:
  // Declared before workspace, so the shared layout and its environment are in place when
  // DesktopWorkspace is constructed.
  const DesktopFolders& folders = DesktopFolders::get();
  DesktopWorkspace workspace;
};

// Unset variables give the HOME-based data folder plus the two standard system folders, and an
// empty XDG_DATA_DIRS gives the same system folders. A relative data home is ignored in favour of
// HOME. In the list, relative and empty elements are dropped, and "/b/" becomes "/b/applications"
// with no doubled slash.
TEST_F(DesktopWorkspaceTest, ApplicationFoldersFollowTheXdgDataVariables) {
  const struct {
    std::optional<std::string> dataHome;
    std::optional<std::string> dataDirs;
    Paths expected;
  } cases[] = {
      {std::nullopt,
       std::nullopt,
       {"/home/ada/.local/share/applications", "/usr/local/share/applications",
        "/usr/share/applications"}},
      {"/data",
       "",
       {"/data/applications", "/usr/local/share/applications", "/usr/share/applications"}},
      {"relative",
       "/a:relative::/b/",
       {"/home/ada/.local/share/applications", "/a/applications", "/b/applications"}},
  };
  // Inside the loop, the two scoped variables end with each iteration and restore the shared
  // layout's values for the tests that follow.
  ScopedEnvironment home("HOME", "/home/ada");
  for (const auto& c : cases) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnvironment dataDirs("XDG_DATA_DIRS", c.dataDirs);
    EXPECT_EQ(workspace.applicationFolders(), c.expected)
        << c.dataHome.value_or("(unset)") << " " << c.dataDirs.value_or("(unset)");
  }
}

// Sorting is by bytes: '.' < 'U' < 'b'. The subfolder itself is listed but not its contents.
TEST_F(DesktopWorkspaceTest, ListsTheTopLevelOfAFolderInFileNameOrder) {
  testing::TempDir dir;
  fs::create_directories(dir / "Utilities");
  testing::writeFile(dir / "b.desktop", "");
  testing::writeFile(dir / ".a.desktop", "");
  testing::writeFile(dir / "Utilities/c.desktop", "");

  EXPECT_EQ(workspace.listFolder(dir.path()),
            (Paths{(dir / ".a.desktop").string(), (dir / "Utilities").string(),
                   (dir / "b.desktop").string()}));
}

TEST_F(DesktopWorkspaceTest, ListingAMissingFolderGivesNothingAndAFileFails) {
  testing::TempDir dir;
  testing::writeFile(dir / "file", "");

  // A missing folder lists as empty, not as a failure. The shared layout's first folder,
  // home/applications, does not exist, and the catalogue lists nothing when its first folder
  // fails.
  EXPECT_EQ(workspace.listFolder(dir / "missing"), Paths{});
  EXPECT_EQ(workspace.listFolder(dir / "file"), std::nullopt);
}

// The Tool entry has no Name, so its name comes from its Exec program. The Nameless entry has no
// name at all. Helper is read but unlisted, and Console's identifier joins subfolder and file with
// '-'. A Hidden entry, the masked local copy, an entry whose program cannot be found, a Link and a
// missing file give nullopt.
TEST_F(DesktopWorkspaceTest, ReadsApplicationEntriesInTheLocalesLanguage) {
  const struct {
    fs::path file;
    std::optional<ApplicationEntry> expected;
  } cases[] = {
      {folders.local("org.example.Editor.desktop"),
       ApplicationEntry{"org.example.Editor.desktop", "Texteditor"}},
      {folders.system("org.example.Viewer.desktop"),
       ApplicationEntry{"org.example.Viewer.desktop", "image viewer"}},
      {folders.system("org.example.Tool.desktop"),
       ApplicationEntry{"org.example.Tool.desktop", "true"}},
      {folders.system("org.example.Nameless.desktop"),
       ApplicationEntry{"org.example.Nameless.desktop", std::nullopt}},
      {folders.system("org.example.Helper.desktop"),
       ApplicationEntry{"org.example.Helper.desktop", "Helper", /*listed=*/false}},
      {folders.system("Utilities/org.example.Console.desktop"),
       ApplicationEntry{"Utilities-org.example.Console.desktop", "Console"}},
      {folders.system("org.example.Hidden.desktop"), std::nullopt},
      {folders.local("org.example.Masked.desktop"), std::nullopt},
      {folders.system("org.example.Gone.desktop"), std::nullopt},
      {folders.system("org.example.Link.desktop"), std::nullopt},
      {folders.system("org.example.Missing.desktop"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(workspace.readEntry(c.file), c.expected) << c.file;
}

// Editor resolves to the local copy, the first data folder, although the system holds one too. The
// masked identifier finds nothing because its local Hidden copy shadows the system copy. An
// identifier without the ".desktop" suffix is not found.
TEST_F(DesktopWorkspaceTest, LocatesApplicationsByDesktopFileIdInFolderOrder) {
  const struct {
    std::string id;
    std::optional<fs::path> expected;
  } cases[] = {
      {"org.example.Editor.desktop", folders.local("org.example.Editor.desktop")},
      {"org.example.Helper.desktop", folders.system("org.example.Helper.desktop")},
      {"Utilities-org.example.Console.desktop",
       folders.system("Utilities/org.example.Console.desktop")},
      {"org.example.Masked.desktop", std::nullopt},
      {"org.example.Hidden.desktop", std::nullopt},
      {"org.example.Gone.desktop", std::nullopt},
      {"org.example.Editor", std::nullopt},
      {"org.example.Unknown.desktop", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<std::string> expected;
    if (c.expected) expected = c.expected->string();
    EXPECT_EQ(workspace.locationOfApplication(c.id), expected) << c.id;
  }
}

// The Icon value comes back as written, whether a theme name or an absolute file, and an entry
// with no Icon key gives nullopt.
TEST_F(DesktopWorkspaceTest, IconIsTheEntrysThemeNameOrFile) {
  EXPECT_EQ(workspace.iconForPath(folders.local("org.example.Editor.desktop"), 32),
            "accessories-text-editor");
  EXPECT_EQ(workspace.iconForPath(folders.system("org.example.Viewer.desktop"), 32),
            "/opt/viewer/viewer.png");
  EXPECT_EQ(workspace.iconForPath(folders.system("org.example.Tool.desktop"), 32), std::nullopt);
}

// Running applications as the window system would report them.
class FixedRunningApplications : public RunningApplications {
 public:
  // Each element pairs an identifier with whether the application is regular.
  explicit FixedRunningApplications(std::vector<RunningApplication> running)
      : running_(std::move(running)) {}
  std::vector<RunningApplication> runningApplications() const override { return running_; }

 private:
  std::vector<RunningApplication> running_;
};

TEST_F(DesktopWorkspaceTest, CatalogueListsInstalledAndRunningApplicationsByName) {
  const FixedRunningApplications running({{"Utilities-org.example.Console.desktop", true},
                                          {"org.example.Helper.desktop", true},
                                          {"org.example.Editor.desktop", true},
                                          {"org.example.Unknown.desktop", true}});
  const AppCatalogue catalogue(workspace, running);

  const AppInfo editor{"org.example.Editor.desktop", "Texteditor"};
  EXPECT_EQ(catalogue.installedApps(), (Apps{{"org.example.Nameless.desktop", ""},
                                             {"Utilities-org.example.Console.desktop", "Console"},
                                             {"org.example.Helper.desktop", "Helper"},
                                             {"org.example.Viewer.desktop", "image viewer"},
                                             editor,
                                             {"org.example.Tool.desktop", "true"}}));
}

// Tool has no icon, Masked cannot be located and Unknown does not exist, so each falls back to the
// generic application icon.
TEST_F(DesktopWorkspaceTest, CatalogueIconFallsBackToTheGenericApplicationIcon) {
  const FixedRunningApplications running({});
  const AppCatalogue catalogue(workspace, running);

  EXPECT_EQ(catalogue.appIcon("org.example.Editor.desktop", 64), "accessories-text-editor");
  EXPECT_EQ(catalogue.appIcon("org.example.Tool.desktop", 64), "application-x-executable");
  EXPECT_EQ(catalogue.appIcon("org.example.Masked.desktop", 64), "application-x-executable");
  EXPECT_EQ(catalogue.appIcon("org.example.Unknown.desktop", 64), "application-x-executable");
}

// Files of their own: the stamp reads no entry, so GIO's view of the shared
// folders does not matter here.
TEST(DesktopWorkspaceStampTest, FolderStampChangesWithEveryEntryOfTheTopLevel) {
  const testing::TempDir dir;
  const DesktopWorkspace workspace;
  const auto folder = (dir / "applications").string();
  // A folder that does not exist has no stamp.
  EXPECT_EQ(workspace.folderStamp(folder), std::nullopt);

  fs::create_directories(folder);
  std::vector<std::optional<std::uint64_t>> stamps{workspace.folderStamp(folder)};
  testing::writeFile(dir / "applications/a.desktop", "[Desktop Entry]\n");
  stamps.push_back(workspace.folderStamp(folder));
  // Rewritten in place an hour later: the folder itself does not change.
  fs::last_write_time(dir / "applications/a.desktop",
                      fs::last_write_time(dir / "applications/a.desktop") + std::chrono::hours(1));
  stamps.push_back(workspace.folderStamp(folder));
  // A rename keeps the content and the time but changes the entry's name, and the stamp still
  // changes.
  fs::rename(dir / "applications/a.desktop", dir / "applications/b.desktop");
  stamps.push_back(workspace.folderStamp(folder));

  // Every pair of stamps is compared, so each of the four states must yield a different value.
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    ASSERT_TRUE(stamps[i].has_value()) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(stamps[i], stamps[j]) << j << " and " << i;
  }
  // Asking again with nothing changed gives the same stamp.
  EXPECT_EQ(workspace.folderStamp(folder), stamps.back()) << "nothing changed since";
}

}  // namespace
}  // namespace tilora
