/*
 * Tests the menu-bar menu that MenubarManager builds on a simulated desktop through MenuFixture.
 * Each test adds its screens, calls setUpMenu, then drives the menu with menuWillOpen, trigger or
 * setMenubarIconHide, and reads items back by position or title. Front-most windows reach the
 * layout store through frontmostWindow, and menuWillOpen reads that store to name the move and
 * quick-config items. Requests the menu makes of the rest of the program land in `calls`, and
 * status-item visibility changes land in `visibility`.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/menu/MenuFixture.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;
using C = LayoutMode::Case;

// Plain alias of the fixture so TEST_F names read as MenubarManager tests; MoveToDisplayTest
// derives from it to add parameters.
class MenubarManagerTest : public MenuFixture {};

TEST_F(MenubarManagerTest, BuildsTheItemsInMenuOrder) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  setUpMenu();

  // One row per expected item. The defaults cover a visible item with no key equivalent and no
  // layout mode, so a separator row needs only its title and enabled flag.
  struct Expected {
    std::string title;  // "-" for a separator
    bool enabled;
    bool hidden = false;
    std::string key = "";
    std::optional<LayoutMode> mode = std::nullopt;
  };
  // With one screen there are 26 items and no move item. The first title is
  // shortVersion(buildNumber) from the fixture, and Quick Config starts hidden along with its
  // following separator until menuWillOpen finds a front-most application.
  const std::vector<Expected> expected{
      {"Tilora 1.2.0(34)", false},
      {"-", false},
      {"Enable Auto Layout", true},
      {"-", false},
      {"Layout all", true},
      {"-", false},
      {"Layout Current Window", false},
      {"Fullscreen", true, false, "", C::fullscreen},
      {"Top-Half", true, false, "", C::topHalf},
      {"Bottom-Half", true, false, "", C::bottomHalf},
      {"Left-Half", true, false, "", C::leftHalf},
      {"Right-Half", true, false, "", C::rightHalf},
      {"Top-Left", true, false, "", C::topLeft},
      {"Top-Right", true, false, "", C::topRight},
      {"Bottom-Left", true, false, "", C::bottomLeft},
      {"Bottom-Right", true, false, "", C::bottomRight},
      {"Center", true, false, "", C::center},
      {"Maximum", true, false, "", C::maximum},
      {"-", false},
      {"Quick Config", true, true, "/"},
      {"-", false, true},
      {"Preferences...", true, false, ","},
      {"-", false},
      {"Check for Updates...", true},
      {"-", false},
      {"Quit", true},
  };
  const auto& items = menu.items();
  // ASSERT rather than EXPECT, because a count mismatch would make the indexed loop read past the
  // end of expected.
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i) + " " + expected[i].title);
    // Separator titles are not compared, since "-" is only this table's notation for a separator.
    EXPECT_EQ(items[i].isSeparator, expected[i].title == "-");
    if (!items[i].isSeparator) {
      EXPECT_EQ(items[i].title, expected[i].title);
    }
    EXPECT_EQ(items[i].isEnabled(), expected[i].enabled);
    EXPECT_EQ(items[i].isHidden, expected[i].hidden);
    EXPECT_EQ(items[i].keyEquivalent, expected[i].key);
    EXPECT_EQ(items[i].representedMode, expected[i].mode);
    // Each mode item shows the picture named like its title.
    if (expected[i].mode) {
      EXPECT_EQ(items[i].iconName, expected[i].title);
    }
  }
  // Default settings leave auto layout enabled, so the toggle starts checked; the single true
  // shows setUp made the status item visible exactly once.
  EXPECT_TRUE(itemTitled("Enable Auto Layout").isChecked);
  EXPECT_EQ(visibility, std::vector<bool>{true});
}

TEST_F(MenubarManagerTest, WithTwoScreensAddsAHiddenMoveItemAfterTheModes) {
  addScreen("Left", {0, 0, 1920, 1080});
  addScreen("Right", {1920, 0, 1280, 1024});
  setUpMenu();

  // The move item sits directly after Maximum. With two screens at set-up it is built but hidden,
  // because no front-most window has been seen yet to choose a target screen.
  const MenuItem& move = menu.items()[indexOf("Maximum") + 1];
  EXPECT_EQ(move.title, "Move to Another Display");
  // The tag is compared to a literal here; OneScreenAtSetUpNeverOffersTheMoveItem compares it to
  // MenubarManager::kMoveToDisplayTag.
  EXPECT_EQ(move.tag, 9223372036854775807);
  EXPECT_EQ(move.representedMode, LayoutMode(C::moveToOtherScreen));
  EXPECT_EQ(move.iconName, "Move to another monitor");
  EXPECT_TRUE(move.isHidden);
}

// Parameter for MoveToDisplayTest: the index of the screen holding the front-most window, and the
// title the move item should then show.
struct MoveCase {
  int windowScreen;
  std::string expectedTitle;
};

class MoveToDisplayTest : public MenubarManagerTest,
                          public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveToDisplayTest, NamesTheScreenAfterTheFrontmostWindowsWrapping) {
  const std::vector<Rect> frames{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {3200, 0, 1024, 768}};
  addScreen("Left", frames[0]);
  addScreen("Middle", frames[1]);
  addScreen("Right", frames[2]);
  setUpMenu();
  // The window is placed 50 pixels inside the chosen screen's left edge at y 100, so its screen is
  // decided by x alone; every screen starts at y 0.
  Rect screen = frames[GetParam().windowScreen];
  frontmostWindow(kEditor, {screen.x + 50, 100, 400, 300});

  menu.menuWillOpen();

  const MenuItem& move = menu.items()[indexOf("Maximum") + 1];
  EXPECT_FALSE(move.isHidden);
  EXPECT_EQ(move.title, GetParam().expectedTitle);
}

// The target is the next screen in the order they were added, wrapping from the last to the first:
// a window on Right (index 2) is offered Left.
INSTANTIATE_TEST_SUITE_P(Screens, MoveToDisplayTest,
                         ::testing::Values(MoveCase{0, "Move to Middle"},
                                           MoveCase{1, "Move to Right"},
                                           MoveCase{2, "Move to Left"}));

TEST_F(MenubarManagerTest, MoveItemStaysAsItWasWithoutAFrontmostWindow) {
  addScreen("Left", {0, 0, 1920, 1080});
  addScreen("Right", {1920, 0, 1280, 1024});
  setUpMenu();

  // With no front-most window, menuWillOpen leaves the move item as setUp built it, hidden.
  menu.menuWillOpen();

  EXPECT_TRUE(menu.items()[indexOf("Maximum") + 1].isHidden);
}

TEST_F(MenubarManagerTest, MoveItemHidesWhenOnlyOneScreenIsLeftAndReturnsWithTheSecond) {
  addScreen("Left", {0, 0, 1920, 1080});
  auto right = addScreen("Right", {1920, 0, 1280, 1024});
  setUpMenu();
  frontmostWindow(kEditor, {100, 100, 400, 300});
  menu.menuWillOpen();
  // The index is captured once and reused after screens change, so the test also checks that the
  // item keeps its place.
  std::size_t move = indexOf("Move to Right");

  sim.removeScreen(*right->nativeScreen());
  // runUntilIdle lets the scheduled screen-change handling run before the menu opens again; with
  // one screen left, the item hides.
  scheduler.runUntilIdle();
  menu.menuWillOpen();
  EXPECT_TRUE(menu.items()[move].isHidden);

  // A new screen with a new name brings the item back at the same index, titled after the screen
  // that now follows.
  addScreen("Other", {1920, 0, 1280, 1024});
  scheduler.runUntilIdle();
  menu.menuWillOpen();
  EXPECT_FALSE(menu.items()[move].isHidden);
  EXPECT_EQ(menu.items()[move].title, "Move to Other");
}

// Whether the move item exists is decided only at setUp. A second screen added later, even with a
// front-most window, does not add it.
TEST_F(MenubarManagerTest, OneScreenAtSetUpNeverOffersTheMoveItem) {
  addScreen("Left", {0, 0, 1920, 1080});
  setUpMenu();
  addScreen("Right", {1920, 0, 1280, 1024});
  scheduler.runUntilIdle();
  frontmostWindow(kEditor, {100, 100, 400, 300});

  menu.menuWillOpen();

  for (const auto& item : menu.items()) {
    EXPECT_NE(item.tag, MenubarManager::kMoveToDisplayTag);
    // rfind with position 0 tests for the prefix, so a renamed move item is caught as well as one
    // found by its tag.
    EXPECT_EQ(item.title.rfind("Move to", 0), std::string::npos) << item.title;
  }
}

// installEditor gives the catalogue a name and icon for kEditor. menuWillOpen then retitles the
// quick-config item with that name and icon, and shows it with its following separator.
TEST_F(MenubarManagerTest, QuickConfigNamesTheFrontmostApplicationWithItsIcon) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  installEditor();
  setUpMenu();
  frontmostWindow(kEditor, {100, 100, 400, 300});

  menu.menuWillOpen();

  std::size_t quick = indexOf("Quick config Editor");
  EXPECT_FALSE(menu.items()[quick].isHidden);
  EXPECT_EQ(menu.items()[quick].iconName, "accessories-text-editor");
  EXPECT_FALSE(menu.items()[quick + 1].isHidden);
  EXPECT_TRUE(menu.items()[quick + 1].isSeparator);
}

TEST_F(MenubarManagerTest, QuickConfigIsHiddenWhenTheApplicationCannotBeLookedUp) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  installEditor();
  setUpMenu();
  frontmostWindow(kEditor, {100, 100, 400, 300});
  // The first opening uses the installed editor, so each case below checks that the item is hidden
  // again, not merely never shown.
  menu.menuWillOpen();

  struct Case {
    const char* what;
    std::optional<std::string> bundle;
  };
  for (const Case& c : {Case{"not installed", "org.example.Unknown.desktop"},
                        Case{"no application id", std::nullopt}}) {
    SCOPED_TRACE(c.what);
    frontmostWindow(c.bundle, {100, 100, 400, 300});
    menu.menuWillOpen();
    // visibleTitles drops hidden items, so Quick Config and its separator vanish and the separator
    // after Maximum is followed directly by Preferences....
    EXPECT_EQ(visibleTitles(), (Strings{"Tilora 1.2.0(34)",
                                        "-",
                                        "Enable Auto Layout",
                                        "-",
                                        "Layout all",
                                        "-",
                                        "Layout Current Window",
                                        "Fullscreen",
                                        "Top-Half",
                                        "Bottom-Half",
                                        "Left-Half",
                                        "Right-Half",
                                        "Top-Left",
                                        "Top-Right",
                                        "Bottom-Left",
                                        "Bottom-Right",
                                        "Center",
                                        "Maximum",
                                        "-",
                                        "Preferences...",
                                        "-",
                                        "Check for Updates...",
                                        "-",
                                        "Quit"}));
  }
}

TEST_F(MenubarManagerTest, IconHiddenBySettingIsShownAgainByTheSetter) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  // The stored setting decides the first visibility at setUp, so visibility records false first;
  // the setter then shows the item and writes the setting back.
  settings.setMenubarIconHide(true);
  setUpMenu();
  EXPECT_EQ(visibility, std::vector<bool>{false});
  EXPECT_FALSE(menu.isIconVisible());

  menu.setMenubarIconHide(false);

  EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
  EXPECT_TRUE(menu.isIconVisible());
  EXPECT_FALSE(settings.isMenubarIconHide());
}

// When the factory returns null, the menu is still built with all 26 items and isIconVisible
// reports false. The setter still stores the setting with no item to show or hide.
TEST_F(MenubarManagerTest, RefusedStatusItemStillBuildsTheMenu) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  trayRefuses = true;
  setUpMenu();

  EXPECT_FALSE(menu.isIconVisible());
  EXPECT_EQ(menu.items().size(), 26u);
  menu.setMenubarIconHide(true);
  EXPECT_TRUE(settings.isMenubarIconHide());
}

TEST_F(MenubarManagerTest, TogglingAutoLayoutTwiceLeavesTheSettingAsItWas) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  for (bool disabled : {false, true}) {
    SCOPED_TRACE(disabled ? "disabled" : "enabled");
    settings.setAutoLayoutDisabled(disabled);
    // setUpMenu is called again on the second pass, rebuilding the menu so the checkmark is read
    // from the newly stored setting.
    setUpMenu();
    std::size_t toggle = indexOf("Enable Auto Layout");
    EXPECT_EQ(menu.items()[toggle].isChecked, !disabled);

    // Triggering flips both the stored setting and the checkmark, and a second trigger restores
    // both.
    menu.trigger(toggle);
    EXPECT_EQ(settings.isAutoLayoutDisabled(), !disabled);
    EXPECT_EQ(menu.items()[toggle].isChecked, disabled);

    menu.trigger(toggle);
    EXPECT_EQ(settings.isAutoLayoutDisabled(), disabled);
    EXPECT_EQ(menu.items()[toggle].isChecked, !disabled);
  }
}

TEST_F(MenubarManagerTest, ModeItemLaysOutTheFrontmostWindow) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  setUpMenu();
  auto window = frontmostWindow(kEditor, {100, 100, 400, 300});

  menu.trigger(indexOf("Left-Half"));
  // The layout is applied by scheduled work, hence runUntilIdle. Left-Half of the 1920 by 1080
  // screen is x 0, width 960, full height.
  scheduler.runUntilIdle();

  EXPECT_EQ(window->frame(), (Rect{0, 0, 960, 1080}));
}

TEST_F(MenubarManagerTest, ItemsReachTheirOwners) {
  addScreen("Built-in", {0, 0, 1920, 1080});
  setUpMenu();

  // Triggered items are the version title, the disabled Layout Current Window heading and Quick
  // Config with no front-most window; none of these records anything, so only four calls appear,
  // in trigger order.
  for (const char* title : {"Tilora 1.2.0(34)", "Layout Current Window", "Quick Config",
                            "Layout all", "Preferences...", "Check for Updates...", "Quit"}) {
    menu.trigger(indexOf(title));
  }
  EXPECT_EQ(calls, (Strings{"layout all", "preferences", "check updates", "quit"}));

  calls.clear();
  frontmostWindow(kEditor, {100, 100, 400, 300});
  // Once a window is front-most, Quick Config passes it to showQuickConfig, which the fixture logs
  // by the window's title.
  menu.trigger(indexOf("Quick Config"));
  EXPECT_EQ(calls, Strings{"quick config document"});
}

}  // namespace
}  // namespace tilora::testing
