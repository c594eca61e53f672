/*
 * Checks AppCatalogue against a simulated desktop whose workspace supplies both the application
 * folders and the running applications. Each test installs entries into the workspace, sometimes
 * launches or ends processes through the desktop, and then compares what the catalogue reports:
 * one application looked up by identifier or by entry path, the sorted list of installed apps, the
 * running apps, or an icon. A counting wrapper around the workspace shows how often entries are
 * read, which pins down the catalogue's cache of folder contents and when it refreshes. The last
 * test drives the catalogue through AppClient and checks what its effect emits.
 */
#include "store/AppCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"
#include "store/AppClient.h"
#include "store/catalogue/AppInfoPrinting.h"
#include "support/EffectResults.h"

namespace tilora {
namespace {

using Apps = std::vector<AppInfo>;

// Entries here are the first copy of their identifier, ahead of kSystem, when the catalogue
// chooses which copy names an application.
const std::string kUser = "/home/user/.local/share/applications";
const std::string kSystem = "/usr/share/applications";

class AppCatalogueTest : public ::testing::Test {
 protected:
  // Installs an application entry `file` in `folder`, with the file name as
  // its identifier.
  void install(const std::string& folder, const std::string& file, std::optional<std::string> name,
               bool listed = true) {
    // The identifier is the bare file name, so copies of one file in different folders share an
    // identifier.
    workspace.addApplication(folder + "/" + file, {file, std::move(name), listed});
  }

  // Members are initialised in declaration order, and each of the next three is built from the one
  // above it.
  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  SimWorkspace& workspace = desktop.workspace();
  // The simulated workspace is passed twice: first as the source of folders and entries, then as
  // the source of running applications, as the counting test shows by wrapping only the first.
  AppCatalogue catalogue{workspace, workspace};
};

// The name follows whichever file the workspace locates: the user copy gives "My Editor" until the
// location is moved to the system copy, which gives "Editor".
TEST_F(AppCatalogueTest, LookUpAppNamesTheApplicationAfterTheCopyTheWorkspaceLocates) {
  install(kUser, "editor.desktop", "My Editor");
  install(kSystem, "editor.desktop", "Editor");
  EXPECT_EQ(catalogue.lookUpApp("editor.desktop"), (AppInfo{"editor.desktop", "My Editor"}));

  workspace.setLocation("editor.desktop", kSystem + "/editor.desktop");
  EXPECT_EQ(catalogue.lookUpApp("editor.desktop"), (AppInfo{"editor.desktop", "Editor"}));
}

TEST_F(AppCatalogueTest, LookUpAppFailsOnlyWhenTheApplicationCannotBeLocated) {
  install(kSystem, "nameless.desktop", std::nullopt);
  // The file lies outside both application folders and is not a readable entry; only the location
  // set next makes it findable.
  workspace.addFile("/opt/broken/broken.desktop");
  workspace.setLocation("broken.desktop", "/opt/broken/broken.desktop");

  EXPECT_EQ(catalogue.lookUpApp("unknown.desktop"), std::nullopt);
  EXPECT_EQ(catalogue.lookUpApp("nameless.desktop"), (AppInfo{"nameless.desktop", ""}));
  EXPECT_EQ(catalogue.lookUpApp("broken.desktop"), (AppInfo{"broken.desktop", ""}))
      << "an entry that cannot be read gives an empty name";
}

// The entry at the path is read only for its identifier, and the name then comes from lookUpApp:
// the system copy of editor.desktop reports the user copy's "My Editor". An entry kept out of
// menus still gets an AppInfo, while an entry without identifier, a file that is not an entry and
// a missing path give nullopt.
TEST_F(AppCatalogueTest, AppInfoAtPathLooksUpTheEntrysIdentifier) {
  install(kUser, "editor.desktop", "My Editor");
  install(kSystem, "editor.desktop", "Editor");
  install(kSystem, "helper.desktop", "Helper", /*listed=*/false);
  // Added directly because install always uses the file name as identifier.
  workspace.addApplication(kSystem + "/anonymous.desktop", {std::nullopt, "Anonymous"});
  workspace.addFile(kSystem + "/link.desktop");

  const struct {
    std::string path;
    std::optional<AppInfo> expected;
  } cases[] = {
      {kSystem + "/editor.desktop", AppInfo{"editor.desktop", "My Editor"}},
      {kSystem + "/helper.desktop", AppInfo{"helper.desktop", "Helper"}},
      {kSystem + "/anonymous.desktop", std::nullopt},
      {kSystem + "/link.desktop", std::nullopt},
      {kSystem + "/missing.desktop", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue.appInfoAtPath(c.path), c.expected) << c.path;
}

// Kept: top-level entries in the application extension, dot-files included. Dropped: readme.txt,
// the entry in Utilities, the unlisted helper, the entry without identifier and the unreadable
// link. The order comes from the names: "editor" < "notes" < "secret".
TEST_F(AppCatalogueTest, InstalledAppsAreTheListedEntriesAtTheTopLevelOfEveryFolder) {
  install(kUser, "notes.desktop", "Notes");
  install(kSystem, "editor.desktop", "Editor");
  install(kSystem, ".secret.desktop", "Secret");
  install(kSystem, "readme.txt", "Readme");
  install(kSystem + "/Utilities", "console.desktop", "Console");
  install(kSystem, "helper.desktop", "Helper", /*listed=*/false);
  workspace.addApplication(kSystem + "/anonymous.desktop", {std::nullopt, "Anonymous"});
  workspace.addFile(kSystem + "/link.desktop");

  EXPECT_EQ(catalogue.installedApps(), (Apps{{"editor.desktop", "Editor"},
                                             {"notes.desktop", "Notes"},
                                             {".secret.desktop", "Secret"}}));
}

// As desktop entries work: the user's copy of an entry replaces the system's,
// and a copy kept out of menus hides the application from the list.
TEST_F(AppCatalogueTest, InstalledAppsListEachIdentifierOnceAsItsFirstCopySays) {
  install(kUser, "editor.desktop", "My Editor");
  install(kSystem, "editor.desktop", "Editor");
  install(kUser, "mail.desktop", "Mail", /*listed=*/false);
  install(kSystem, "mail.desktop", "Mail");
  // Readable but nameless, so it is listed with an empty name, which sorts before every other.
  install(kUser, "broken.desktop", std::nullopt);
  // A plain file rather than an entry: the catalogue passes over it and takes the system copy's
  // "Viewer".
  workspace.addFile(kUser + "/viewer.desktop");
  install(kSystem, "viewer.desktop", "Viewer");

  EXPECT_EQ(
      catalogue.installedApps(),
      (Apps{{"broken.desktop", ""}, {"editor.desktop", "My Editor"}, {"viewer.desktop", "Viewer"}}))
      << "a copy that cannot be read leaves the choice to the next one";
}

// A workspace that counts the entries read through it.
class CountingWorkspace : public Workspace {
 public:
  // Only a reference is kept, so the wrapped workspace must outlive this object.
  explicit CountingWorkspace(const Workspace& inner) : inner_(inner) {}

  std::vector<std::string> applicationFolders() const override {
    return inner_.applicationFolders();
  }
  std::string applicationExtension() const override { return inner_.applicationExtension(); }
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) const override {
    return inner_.listFolder(folder);
  }
  std::optional<std::uint64_t> folderStamp(const std::string& folder) const override {
    return inner_.folderStamp(folder);
  }
  // Only entry reads are counted; every other call is forwarded unchanged.
  std::optional<ApplicationEntry> readEntry(const std::string& path) const override {
    ++reads;
    return inner_.readEntry(path);
  }
  std::optional<std::string> locationOfApplication(const std::string& bundleId) const override {
    return inner_.locationOfApplication(bundleId);
  }
  std::optional<std::string> iconForPath(const std::string& path, int side) const override {
    return inner_.iconForPath(path, side);
  }
  std::string genericApplicationIcon() const override { return inner_.genericApplicationIcon(); }

  // Mutable because each counted call goes through a const override.
  mutable int reads = 0;

 private:
  const Workspace& inner_;
};

// The folders are read once, and again only after one of them changed; the
// running applications are asked for every time. Copies share what was read.
TEST_F(AppCatalogueTest, InstalledAppsReadTheFoldersAgainOnlyAfterAChange) {
  for (int i = 0; i < 20; ++i) install(kSystem, "app" + std::to_string(i) + ".desktop", "App");
  install(kSystem + "/Utilities", "console.desktop", "Console");
  CountingWorkspace counting(workspace);
  const AppCatalogue counted(counting, workspace);
  const AppCatalogue copy = counted;

  EXPECT_EQ(counted.installedApps().size(), 20u);
  const int coldReads = counting.reads;
  EXPECT_GE(coldReads, 20);
  EXPECT_EQ(copy.installedApps().size(), 20u);
  EXPECT_EQ(counting.reads, coldReads);

  // The console lives in a subfolder, so only running makes it count. No folder changed, so the
  // cache still serves the twenty, and the single extra read is the console's own entry.
  desktop.launchApplication("console.desktop");
  EXPECT_EQ(counted.installedApps().size(), 21u);
  EXPECT_EQ(counting.reads, coldReads + 1) << "only the running application is looked up";

  // Only kUser changed, yet at least twice the cold reads are needed. The unchanged kSystem folder
  // with its twenty entries is read again as well.
  install(kUser, "notes.desktop", "Notes");
  EXPECT_EQ(counted.installedApps().size(), 22u);
  EXPECT_GE(counting.reads, 2 * coldReads) << "every folder is read again";
}

TEST_F(AppCatalogueTest, InstalledAppsAreEmptyWhenTheFirstFolderCannotBeListed) {
  install(kUser, "notes.desktop", "Notes");
  install(kSystem, "editor.desktop", "Editor");
  desktop.launchApplication("editor.desktop");
  // A failed listing of the first folder empties the whole result, running editor included. A
  // later folder's failure is only skipped, as the next test shows.
  workspace.failListing(kUser);

  EXPECT_EQ(catalogue.installedApps(), Apps{}) << "not even the running applications";
}

TEST_F(AppCatalogueTest, InstalledAppsSkipALaterFolderThatCannotBeListed) {
  install(kUser, "notes.desktop", "Notes");
  install(kSystem, "editor.desktop", "Editor");
  // The failing folder sits between the two others, and the entries on either side of it still
  // appear.
  workspace.setApplicationFolders({kUser, "/opt/applications", kSystem});
  workspace.failListing("/opt/applications");

  EXPECT_EQ(catalogue.installedApps(),
            (Apps{{"editor.desktop", "Editor"}, {"notes.desktop", "Notes"}}));
}

TEST_F(AppCatalogueTest, InstalledAppsAddRunningApplicationsNotListedYet) {
  install(kSystem, "editor.desktop", "Editor");
  install(kSystem + "/Utilities", "console.desktop", "Console");
  install(kSystem + "/Utilities", "monitor.desktop", "Monitor");
  install(kSystem, "helper.desktop", "Helper", /*listed=*/false);
  // Editor is already listed and is not added twice. Monitor is not regular, unknown.desktop
  // cannot be located and the nameless launch has no identifier, so none of them is added. The
  // unlisted helper joins because it runs. Console runs twice and appears once.
  desktop.launchApplication("editor.desktop");
  desktop.launchApplication("monitor.desktop", {.regular = false});
  desktop.launchApplication("unknown.desktop");
  desktop.launchApplication(std::nullopt);
  desktop.launchApplication("helper.desktop");
  auto console = desktop.launchApplication("console.desktop");
  desktop.launchApplication("console.desktop");

  EXPECT_EQ(catalogue.installedApps(), (Apps{{"console.desktop", "Console"},
                                             {"editor.desktop", "Editor"},
                                             {"helper.desktop", "Helper"}}));

  // Only one of the two console processes ends, so the application stays listed while the other
  // runs.
  desktop.terminate(console);
  EXPECT_EQ(catalogue.installedApps().size(), 3u) << "the other console process still runs";
}

// Subfolder entries are never part of the folder listing, so the console shows only between its
// launch and its termination.
TEST_F(AppCatalogueTest, SubfolderApplicationIsListedOnlyWhileRunning) {
  install(kSystem + "/Utilities", "console.desktop", "Console");
  EXPECT_EQ(catalogue.installedApps(), Apps{});

  auto console = desktop.launchApplication("console.desktop");
  EXPECT_EQ(catalogue.installedApps(), (Apps{{"console.desktop", "Console"}}));

  desktop.terminate(console);
  EXPECT_EQ(catalogue.installedApps(), Apps{});
}

TEST_F(AppCatalogueTest, InstalledAppsSortByLowerCasedNameKeepingTiesInFolderOrder) {
  // Names are lowercased and then compared as bytes. Nullopt (a2) and "" (a7) both count as empty
  // and come first, in folder order. "Alpha", "alpha" and "ALPHA" tie as "alpha" and keep the
  // order a1, a3, a4. running.desktop follows them because running apps are added after folder
  // entries. Lowercase "é" begins with a byte above every ASCII letter, so a5 and a8 sort after
  // "zeta".
  const std::optional<std::string> names[] = {"beta",  "Alpha", std::nullopt, "alpha", "ALPHA",
                                              "Émile", "zeta",  "",           "émile"};
  // Listed in file-name order: a0, a1, …
  for (std::size_t i = 0; i < std::size(names); ++i) {
    install(kSystem, "a" + std::to_string(i) + ".desktop", names[i]);
  }
  // Launched before its entry exists and installed outside the application folders, so it can only
  // join the list as a located running application.
  desktop.launchApplication("running.desktop");
  install("/opt/apps", "running.desktop", "Alpha");

  std::vector<std::string> order;
  for (const auto& app : catalogue.installedApps()) order.push_back(app.bundleID);
  EXPECT_EQ(order, (std::vector<std::string>{"a2.desktop", "a7.desktop", "a1.desktop", "a3.desktop",
                                             "a4.desktop", "running.desktop", "a0.desktop",
                                             "a6.desktop", "a5.desktop", "a8.desktop"}));
}

// Agent is not regular, unknown.desktop cannot be located and the nameless launch has no
// identifier, so all three are left out. Lowercasing puts "alpha" before "Zeta", although 'Z'
// comes before 'a' in ASCII.
TEST_F(AppCatalogueTest, RunningAppsAreTheRegularLocatableOnesSortedByName) {
  install(kSystem, "zeta.desktop", "Zeta");
  install(kSystem, "alpha.desktop", "alpha");
  install(kSystem, "agent.desktop", "Agent");
  desktop.launchApplication("zeta.desktop");
  desktop.launchApplication("agent.desktop", {.regular = false});
  desktop.launchApplication("unknown.desktop");
  desktop.launchApplication(std::nullopt);
  desktop.launchApplication("alpha.desktop");

  EXPECT_EQ(catalogue.runningApps(), (Apps{{"alpha.desktop", "alpha"}, {"zeta.desktop", "Zeta"}}));
}

// With icons of side 32 and 128, asking for 64 gives the 128 one and asking for 32 gives the 32
// one. An app without icons and an unknown identifier both get the workspace's generic icon.
TEST_F(AppCatalogueTest, AppIconIsTheLocatedApplicationsIconElseTheGenericOne) {
  install(kSystem, "editor.desktop", "Editor");
  install(kSystem, "plain.desktop", "Plain");
  workspace.addIcon(kSystem + "/editor.desktop", 32, "editor-32");
  workspace.addIcon(kSystem + "/editor.desktop", 128, "editor-128");
  const auto generic = workspace.genericApplicationIcon();

  EXPECT_EQ(catalogue.appIcon("editor.desktop", 64), "editor-128");
  EXPECT_EQ(catalogue.appIcon("editor.desktop", 32), "editor-32");
  EXPECT_EQ(catalogue.appIcon("plain.desktop", 32), generic);
  EXPECT_EQ(catalogue.appIcon("unknown.desktop", 32), generic);
}

TEST_F(AppCatalogueTest, ClientEmitsTheCatalogueAsItWasWhenCalled) {
  install(kSystem, "editor.desktop", "Editor");
  const auto client = AppClient::live(catalogue);

  const auto effect = client.all();
  // Notes is installed after all() returns but before the effect is run. The results hold only the
  // editor, so the list is taken when all() is called.
  install(kSystem, "notes.desktop", "Notes");

  EXPECT_EQ(testing::effectResults(effect), (std::vector<Apps>{{{"editor.desktop", "Editor"}}}));
}

}  // namespace
}  // namespace tilora
