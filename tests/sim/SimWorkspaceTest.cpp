/*
 * Tests the simulated workspace that the desktop exposes. It holds a scripted file tree of
 * application bundles and plain files, and supports folder listing, reading application entries,
 * looking up an application's location by identifier, choosing icons by size, and listing running
 * applications from the desktop's launched processes. The fixture registers two application
 * folders and a small tree under /apps, which includes a hidden bundle, a nested bundle and a text
 * file.
 */
#include <gtest/gtest.h>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"

namespace tilora {
namespace {

using Paths = std::vector<std::string>;

class SimWorkspaceTest : public ::testing::Test {
 protected:
  SimWorkspaceTest() {
    workspace.setApplicationFolders({"/apps", "/system/apps"});
    workspace.addApplication("/apps/Editor.app", {"org.example.Editor", "Editor"});
    workspace.addApplication("/apps/.Hidden.app", {"org.example.Hidden", "Hidden"});
    workspace.addApplication("/apps/Utilities/Console.app", {"org.example.Console", "Console"});
    workspace.addFile("/apps/readme.txt");
  }

  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  SimWorkspace& workspace = desktop.workspace();
};

TEST_F(SimWorkspaceTest, ListsTheTopLevelOfAFolder) {
  EXPECT_EQ(workspace.applicationFolders(), (Paths{"/apps", "/system/apps"}));
  // Listing goes one level deep and comes back in byte order here, so the dot-prefixed bundle
  // comes first and the capitalised names come before readme.txt. The nested bundle shows up only
  // as its Utilities folder.
  EXPECT_EQ(workspace.listFolder("/apps"), (Paths{"/apps/.Hidden.app", "/apps/Editor.app",
                                                  "/apps/Utilities", "/apps/readme.txt"}));
  EXPECT_EQ(workspace.listFolder("/apps/Utilities"), (Paths{"/apps/Utilities/Console.app"}));
  EXPECT_EQ(workspace.listFolder("/system/apps"), Paths{}) << "an empty folder lists as empty";
}

TEST_F(SimWorkspaceTest, MissingFoldersListAsEmptyUnreadableOnesFail) {
  // A folder with nothing in it lists as empty. Only a folder marked by failListing yields
  // nullopt.
  EXPECT_EQ(workspace.listFolder("/nowhere"), Paths{});
  workspace.failListing("/apps");
  EXPECT_EQ(workspace.listFolder("/apps"), std::nullopt);
}

TEST_F(SimWorkspaceTest, ReadsOnlyApplicationEntries) {
  workspace.addApplication("/apps/Nameless.app", {"org.example.Nameless", std::nullopt});

  EXPECT_EQ(workspace.readEntry("/apps/Editor.app"),
            (ApplicationEntry{"org.example.Editor", "Editor"}));
  // An application without a name still reads as an entry, with name nullopt. A plain file or a
  // missing path gives nullopt.
  EXPECT_EQ(workspace.readEntry("/apps/Nameless.app")->name, std::nullopt);
  EXPECT_EQ(workspace.readEntry("/apps/readme.txt"), std::nullopt);
  EXPECT_EQ(workspace.readEntry("/apps/Missing.app"), std::nullopt);
}

TEST_F(SimWorkspaceTest, LocatesApplicationsAnywhereUnlessTold) {
  // Without setLocation, lookup finds the bundle by identifier at any depth, here inside
  // Utilities. setLocation then overrides the found path.
  EXPECT_EQ(workspace.locationOfApplication("org.example.Console"), "/apps/Utilities/Console.app");
  EXPECT_EQ(workspace.locationOfApplication("org.example.Unknown"), std::nullopt);

  workspace.setLocation("org.example.Editor", "/opt/Editor.app");
  EXPECT_EQ(workspace.locationOfApplication("org.example.Editor"), "/opt/Editor.app");
}

TEST_F(SimWorkspaceTest, RunningApplicationsAreTheDesktopsProcesses) {
  auto editor = desktop.launchApplication("org.example.Editor");
  desktop.launchApplication("org.example.Agent", {.regular = false});
  desktop.launchApplication(std::nullopt);
  desktop.terminate(editor);

  // Terminated processes are dropped. A non-regular launch reports false and a launch without an
  // identifier reports nullopt, and the list keeps launch order.
  EXPECT_EQ(workspace.runningApplications(),
            (std::vector<RunningApplication>{{"org.example.Agent", false}, {std::nullopt, true}}));
}

TEST_F(SimWorkspaceTest, IconIsTheSmallestAtLeastTheSideElseTheLargest) {
  workspace.addIcon("/apps/Editor.app", 16, "editor-16.png");
  workspace.addIcon("/apps/Editor.app", 64, "editor-64.png");
  workspace.addIcon("/apps/Editor.app", 128, "editor-128.png");

  // For side 32, the smallest icon at least that big is 64, and side 64 matches exactly. Side 512
  // exceeds every icon, so the largest, 128, is used. A path with no icons gives nullopt.
  EXPECT_EQ(workspace.iconForPath("/apps/Editor.app", 32), "editor-64.png");
  EXPECT_EQ(workspace.iconForPath("/apps/Editor.app", 64), "editor-64.png");
  EXPECT_EQ(workspace.iconForPath("/apps/Editor.app", 512), "editor-128.png");
  EXPECT_EQ(workspace.iconForPath("/apps/Console.app", 32), std::nullopt);
  EXPECT_FALSE(workspace.genericApplicationIcon().empty());
}

}  // namespace
}  // namespace tilora
