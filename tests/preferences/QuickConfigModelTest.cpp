/*
 * Checks how QuickConfigModel turns an application and its window's rectangle, given as fractions
 * of the screen, into a fixed-position grid proposal, when it lets the rule be saved, and what
 * rule it builds from the grid and its two toggles.
 */
#include "preferences/QuickConfigModel.h"

#include <gtest/gtest.h>

#include "layout/RuleCells.h"

namespace tilora {
namespace {

const AppInfo kEditor{.bundleID = "editor.desktop", .name = "Editor"};

TEST(QuickConfigModelTest, ProposesTheGridTheWindowFillsInFixedPosition) {
  // Column and row hold the grid size minus one. Bit 0 of the value is the bottom-right cell, and
  // the bits count back through the cells in row-major order. The top-right quarter is cell 1 of a
  // 2 x 2 grid, so its bit is 4 - 1 - 1 = 2, which is 0b0100.
  const struct {
    const char* name;
    Rect windowRect;
    std::int32_t column;
    std::int32_t row;
    std::int64_t value;
  } cases[] = {
      {"full screen", {0, 0, 1, 1}, 0, 0, 1},
      {"top-right quarter", {0.5, 0, 0.5, 0.5}, 1, 1, 0b0100},
      {"left half", {0, 0, 0.5, 1}, 1, 0, 0b10},
  };
  for (const auto& c : cases) {
    const auto model = QuickConfigModel::proposing(kEditor, c.windowRect);
    EXPECT_EQ(model.grid().mode(), kFixedPositionMode) << c.name;
    EXPECT_EQ(model.grid().column(), c.column) << c.name;
    EXPECT_EQ(model.grid().row(), c.row) << c.name;
    EXPECT_EQ(model.grid().value(), c.value) << c.name;
    EXPECT_TRUE(model.canSave()) << c.name;
  }
}

// Save with no cell would give the application a rule that places nothing.
TEST(QuickConfigModelTest, SaveWaitsForACellUnlessExcludedOrAutoFullscreen) {
  const struct {
    const char* name;
    void (*edit)(QuickConfigModel&);
    bool canSave;
  } cases[] = {
      {"the proposal", [](QuickConfigModel&) {}, true},
      {"column changed", [](QuickConfigModel& m) { m.grid().chooseColumn(3); }, false},
      {"row changed", [](QuickConfigModel& m) { m.grid().chooseRow(2); }, false},
      {"matrix arranged", [](QuickConfigModel& m) { m.grid().chooseMode(kArrangedMode); }, false},
      {"no cell, excluded",
       [](QuickConfigModel& m) {
         m.grid().chooseColumn(3);
         m.setExclude(true);
       },
       true},
      {"auto fullscreen", [](QuickConfigModel& m) { m.grid().chooseMode(kAutoFullscreenMode); },
       true},
  };
  for (const auto& c : cases) {
    // The left-half proposal holds one cell, so each case that cannot save is one whose edit
    // cleared that cell.
    auto model = QuickConfigModel::proposing(kEditor, {0, 0, 0.5, 1});
    c.edit(model);
    EXPECT_EQ(model.canSave(), c.canSave) << c.name;
  }
}

TEST(QuickConfigModelTest, TheRuleCarriesTheGridTheTogglesAndTheApplication) {
  auto model = QuickConfigModel::proposing(kEditor, {0.5, 0, 0.5, 0.5});
  model.setMainWindowOnly(true);
  // The grid fields come from the proposal, and mainOnly comes from the toggle set just before.
  EXPECT_EQ(model.rule(), (PreferenceActions::AddRuleByBundleID{.mode = kFixedPositionMode,
                                                                .column = 1,
                                                                .row = 1,
                                                                .value = 0b0100,
                                                                .deactivated = false,
                                                                .mainOnly = true,
                                                                .bundleID = "editor.desktop"}));
  // Excluding after the first rule() call shows up in a fresh rule() as deactivated.
  model.setExclude(true);
  EXPECT_TRUE(model.rule().deactivated);
}

}  // namespace
}  // namespace tilora
