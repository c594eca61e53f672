/*
 * Checks what the working-group panel shows and where it shows it. It covers the rows and tiles
 * that WorkingGroupPanelContent::of builds from the owner's state and the known windows, and the
 * add menu built from the running applications. It also covers the geometry and hit testing of
 * WorkingGroupPanelLayout. Content is built from the state once show() has settled, and the layout
 * tests place that content in a 1920 × 1040 panel.
 */
#include "workinggroup/WorkingGroupPanelContent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "workinggroup/KnownApps.h"
#include "workinggroup/WorkingGroupAddMenu.h"
#include "workinggroup/WorkingGroupPanelLayout.h"
#include "workinggroup/owner/WorkingGroupOwnerFixture.h"

namespace tilora {
namespace {

using Hit = WorkingGroupPanelLayout::Hit;

// What the panel draws, and where, for the working group on the simulated
// desktop: the editor's windows A, B and C in group 0 (A front-most, then B,
// then C in recent use), the viewer's window V in no group, and a mail
// program's window M in group 2. The catalogue knows the editor and the
// viewer; the mail program is not installed.
class WorkingGroupPanelContentTest : public testing::WorkingGroupOwnerFixture {
 protected:
  // It is never added to the workspace, so neither the catalogue nor KnownApps can find it.
  static inline const std::string kMail = "org.example.Mail";

  WorkingGroupPanelContentTest() {
    sim.workspace().addApplication("/apps/editor.desktop", {.bundleId = kEditor, .name = "Editor"});
    sim.workspace().addApplication("/apps/viewer.desktop", {.bundleId = kViewer, .name = "Viewer"});
    startUp();
    m = open(kMail, "M");
    v = open(kViewer, "V");
    c = open(kEditor, "C");
    b = open(kEditor, "B");
    a = open(kEditor, "A");
    for (const auto& window : {a, b, c}) manager.addToGroup(window, 0);
    manager.addToGroup(m, 2);
    // Focused last to first so that a is front-most; v is focused but never filed, so it falls
    // into the trailing row.
    for (const auto& window : {m, v, c, b, a}) focus(window);
    settle();
  }

  WorkingGroupPanelContent content() {
    // The predicate decides whether a tile gets its window's application id; ids that KnownApps
    // lacks get none.
    return WorkingGroupPanelContent::of(
        state(), desktop.observation->knownWindows(),
        [this](const std::string& id) { return apps.contains(id); });
  }
  void show(bool singleGroup) {
    manager.showPanel(singleGroup, std::nullopt);
    settle();
  }

  static std::vector<int> positions(const WorkingGroupPanelContent& content) {
    std::vector<int> shown;
    for (const auto& row : content.rows) shown.push_back(row.position);
    return shown;
  }
  static std::vector<std::string> titles(const PanelRow& row) {
    std::vector<std::string> shown;
    for (const auto& tile : row.tiles) shown.push_back(tile.title);
    return shown;
  }
  static std::optional<std::string> highlighted(const WorkingGroupPanelContent& content) {
    std::optional<std::string> title;
    for (const auto& row : content.rows) {
      for (const auto& tile : row.tiles) {
        if (tile.highlighted) {
          // A second highlighted tile fails the test, since at most one tile may carry the
          // highlight.
          EXPECT_FALSE(title.has_value()) << "two highlighted tiles";
          title = tile.title;
        }
      }
    }
    return title;
  }

  KnownApps apps{catalogue};
  SimDesktop::WindowPtr a, b, c, v, m;
};

TEST_F(WorkingGroupPanelContentTest, AllGroupsShowTheNumberedRowsInUseThenTheTrailingRow) {
  show(false);
  const auto shown = content();

  // Groups 0 to 2 are in use (userMaxGroupNum 3), so rows 0, 1 and 2 appear, and the trailing row
  // sits at position 10.
  ASSERT_EQ(positions(shown), (std::vector<int>{0, 1, 2, 10}));
  const auto& first = shown.rows[0];
  EXPECT_TRUE(first.selected);
  EXPECT_EQ(first.number, 1);
  EXPECT_TRUE(first.numbered);
  // The selected row is tall, at 110, and position 0 is shown as number 1.
  EXPECT_EQ(first.height, 110);
  EXPECT_EQ(titles(first), (std::vector<std::string>{"A", "B", "C"}));
  // The selection starts on the window after the front-most one, index 1 of A, B, C.
  EXPECT_EQ(highlighted(shown), "B");
  // An empty row is thin; a row with windows is not.
  EXPECT_EQ(shown.rows[1].height, 20);
  EXPECT_EQ(shown.rows[2].height, 60);
  // The trailing row has no number and no add tile.
  const auto& trailing = shown.rows[3];
  EXPECT_EQ(trailing.number, std::nullopt);
  EXPECT_FALSE(trailing.numbered);
  EXPECT_EQ(titles(trailing), (std::vector<std::string>{"V"}));
  EXPECT_EQ(shown.userMaxGroupNum, 3);
}

TEST_F(WorkingGroupPanelContentTest, TheSameApplicationViewShowsTheTrailingRowAlone) {
  show(true);
  const auto shown = content();

  // With a single group shown, only the trailing row appears, and it holds the editor's windows
  // rather than V.
  ASSERT_EQ(positions(shown), (std::vector<int>{10}));
  EXPECT_TRUE(shown.rows[0].selected);
  EXPECT_EQ(shown.rows[0].height, 110);
  EXPECT_EQ(titles(shown.rows[0]), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(highlighted(shown), "B");
}

TEST_F(WorkingGroupPanelContentTest, TilesFallBackToTheQuestionMarkAndToUnknownWindow) {
  show(false);
  WorkingGroupState withGone = state();
  // The new member's id belongs to no known window, which triggers the fallback title.
  withGone.groups[2].push_back(Uuid::random());

  const auto shown =
      WorkingGroupPanelContent::of(withGone, desktop.observation->knownWindows(),
                                   [this](const std::string& id) { return apps.contains(id); });

  const auto& tiles = shown.rows[2].tiles;
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].title, "M");
  EXPECT_EQ(tiles[0].appId, std::nullopt) << "the mail program is not installed";
  EXPECT_EQ(tiles[1].title, "Unknown window");
  EXPECT_EQ(tiles[1].appId, std::nullopt);
  EXPECT_EQ(shown.rows[0].tiles[0].appId, kEditor);
}

TEST_F(WorkingGroupPanelContentTest, HoveringATileTakesTheHighlightOffTheSelection) {
  show(false);
  manager.installMouseMovedMonitor();
  mouse.moveMouse();
  manager.send(WorkingGroupActions::WindowHoving{c->identity()});

  EXPECT_EQ(highlighted(content()), std::nullopt);
  // Hovering c moves the selection to index 2 in row 0, yet no tile is drawn highlighted while the
  // pointer hovers.
  EXPECT_EQ(state().selectedWindowIndex, 2) << "hovering selects within the selected row";
}

TEST_F(WorkingGroupPanelContentTest,
       TheAddMenuListsRunningApplicationsWithTheGroupsWindowsDisabled) {
  const auto menu = WorkingGroupAddMenu::of(group(0), catalogue.runningApps(),
                                            desktop.observation->knownWindows());

  // Only applications the catalogue can look up appear, so the mail program is left out.
  ASSERT_EQ(menu.apps.size(), 2u) << "the mail program cannot be looked up";
  EXPECT_EQ(menu.apps[0].app.name, "Editor");
  EXPECT_EQ(menu.apps[1].app.name, "Viewer");
  std::vector<std::string> editorWindows;
  for (const auto& window : menu.apps[0].windows) {
    editorWindows.push_back(window.title + (window.enabled ? "" : " (in the group)"));
  }
  // The editor's windows all belong to group 0 and so are disabled; they are listed C, B, A.
  EXPECT_EQ(editorWindows,
            (std::vector<std::string>{"C (in the group)", "B (in the group)", "A (in the group)"}));
  ASSERT_EQ(menu.apps[1].windows.size(), 1u);
  // V belongs to no group, so it can still be added.
  EXPECT_TRUE(menu.apps[1].windows[0].enabled);
}

// The panel 1920 × 1040 points: rows 110, 20, 60 and 60 high with 8 between
// them, 274 in all, centred.
TEST_F(WorkingGroupPanelContentTest, RowsStackInTheMiddleAndTilesFollowTheAddTile) {
  // The rows take 110 + 20 + 60 + 60 + 3 × 8 = 274, so the first row starts at (1040 − 274) / 2 =
  // 383 and the second at 383 + 110 + 8 = 501.
  show(false);
  const auto layout = WorkingGroupPanelLayout::of(content(), {1920, 1040});

  ASSERT_EQ(layout.rows.size(), 4u);
  EXPECT_EQ(layout.rows[0].frame, (Rect{0, 383, 1920, 110}));
  EXPECT_EQ(layout.rows[1].frame, (Rect{0, 501, 1920, 20}));
  // The stack is centred, so the last row ends at 383 + 274 = 657, which leaves 383 below it.
  EXPECT_EQ(layout.rows[3].frame.maxY(), 1040 - 383);
  // Large tiles, 165 apart, centred in the selected row.
  EXPECT_EQ(layout.rows[0].addTile, (Rect{16, 388, 140, 100}));
  // The add tile and tile 0 take slots 0 and 1, so tile 1 sits in slot 2, at 16 + 2 × 165.
  EXPECT_EQ(layout.rows[0].tiles[1].frame, (Rect{16 + 2 * 165, 388, 140, 100}));
  // The 14 × 14 remove button sits in the tile's top-right corner, 140 − 14 = 126 across and 5
  // down.
  EXPECT_EQ(layout.rows[0].tiles[1].remove, (Rect{16 + 2 * 165 + 126, 393, 14, 14}));
  // Small tiles in the others; the trailing row starts with a window.
  EXPECT_EQ(layout.rows[3].tiles[0].frame.size(), (Size{70, 50}));
  EXPECT_EQ(layout.rows[3].tiles[0].frame.x, 16);
  // Tiles in the trailing row have no remove button.
  EXPECT_EQ(layout.rows[3].tiles[0].remove, std::nullopt);
}

TEST_F(WorkingGroupPanelContentTest, APointFindsTheTileTheRemoveButtonTheAddTileOrTheBackground) {
  show(false);
  const auto layout = WorkingGroupPanelLayout::of(content(), {1920, 1040});
  const Rect b = layout.rows[0].tiles[1].frame;
  const Rect trailingV = layout.rows[3].tiles[0].frame;

  // B's body is hit 20 in and 50 down. 7 left of B's right edge and 12 down falls in the remove
  // button, which spans 393–407 vertically. A point near V's corner is still its tile, because V
  // has no button. (30, 400) lies in the add tile, 16–156 by 388–488. (1800, 400) is in row 0 but
  // past every tile, and (500, 100) is above every row; both are background hits at position 0.
  const struct {
    Point point;
    Hit hit;
  } cases[] = {
      {{b.x + 20, b.y + 50}, {Hit::Kind::tile, 0, state().groups[0][1]}},
      {{b.maxX() - 7, b.y + 12}, {Hit::Kind::remove, 0, state().groups[0][1]}},
      {{trailingV.maxX() - 3, trailingV.y + 3}, {Hit::Kind::tile, 10, v->identity()}},
      {{30, 400}, {Hit::Kind::addTile, 0, std::nullopt}},
      {{1800, 400}, {Hit::Kind::background, 0, std::nullopt}},
      {{500, 100}, {Hit::Kind::background, 0, std::nullopt}},
  };
  for (const auto& [point, hit] : cases) {
    // Printing the point identifies the case that failed.
    EXPECT_EQ(layout.hit(point), hit) << point.x << ", " << point.y;
  }
}

}  // namespace
}  // namespace tilora
