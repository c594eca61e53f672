/*
 * Runs the whole program on the simulated desktop with an Editor application. The tests open its
 * window, then send ShowQuickConfig through the shortcut store, which brings up the real
 * quick-config panel as a visible top-level widget named "quickConfig". They check the panel's
 * flags, position and proposed rule for a left-half window, and that Save waits for a cell or an
 * exclusion after a new column count. They also check that Save writes a rule to the store file
 * that a later window follows, and that Cancel stores nothing. Each step runs the test scheduler
 * until it is idle.
 */
#include "preferences/views/QuickConfigPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/AppSetup.h"
#include "store/RuledAppClient.h"
#include "support/StoreFile.h"
#include "views/DocsScreenshot.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

const std::string kEditor = "editor.desktop";
constexpr Rect kScreen{0, 0, 1920, 1080};
// The left half of the 1920 by 1080 screen, where the first Editor window is placed.
constexpr Rect kLeftHalf{0, 0, 960, 1080};

// The whole program on the simulated desktop: Space in layout mode (the
// shortcut store's ShowQuickConfig) opens the real panel.
class QuickConfigPanelTest : public PreferenceFixture {
 protected:
  // Makes the fixture's screen the main one and registers Editor, then sets up the services and
  // drains the scheduler before any window opens.
  QuickConfigPanelTest() {
    sim.setMainScreen(sim.nativeScreens().front().id);
    sim.workspace().addApplication("/apps/editor.desktop", {.bundleId = kEditor, .name = "Editor"});
    setup.setUpServices();
    scheduler.runUntilIdle();
  }

  // Launches Editor only on first use, then opens and focuses a window and drains the tasks so the
  // program sees the focus.
  SimDesktop::WindowPtr openEditorWindow(Rect frame) {
    if (!editor) editor = sim.launchApplication(kEditor);
    auto window = sim.openWindow(editor, "Notes", frame);
    sim.focus(window);
    scheduler.runUntilIdle();
    return window;
  }

  // Opens the panel as Space in layout mode does.
  QWidget* openPanel(WindowRef window) {
    services.shortcuts.send(ShortcutsActions::ShowQuickConfig{std::move(window)});
    scheduler.runUntilIdle();
    // Returns the visible top-level named quickConfig; otherwise it records a failure and returns
    // null, so callers ASSERT_NE on the result.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() == QStringLiteral("quickConfig") && top->isVisible()) return top;
    }
    ADD_FAILURE() << "no quick-config panel is shown";
    return nullptr;
  }

  AppSetup setup{services};
  std::shared_ptr<SimApplication> editor;
};

TEST_F(QuickConfigPanelTest, ProposesTheWindowsHalfOnAFloatingPanelThatTakesNoFocus) {
  QWidget* panel = openPanel(openEditorWindow(kLeftHalf));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Tilora quick setting"));
  EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  // The x of 690 centres the 540-pixel-wide panel on the screen: (1920 - 540) / 2.
  EXPECT_EQ(panel->geometry(), QRect(690, 280, 540, 320));
  EXPECT_EQ(find<QLabel>(*panel, "appName")->text(), QStringLiteral("Editor"));
  EXPECT_EQ(find<QComboBox>(*panel, "mode")->currentText(), QStringLiteral("Fixed position"));
  EXPECT_EQ(find<QComboBox>(*panel, "column")->currentText(), QStringLiteral("2"));
  EXPECT_EQ(find<QComboBox>(*panel, "row")->currentText(), QStringLiteral("1"));
  EXPECT_TRUE(find<QPushButton>(*panel, "save")->isEnabled());
  EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("monitor")), nullptr);
  EXPECT_TRUE(saveDocsScreenshot(*panel, QStringLiteral("quick-config")));
}

// Save with no cell would replace the application's rule with one that
// places nothing.
TEST_F(QuickConfigPanelTest, ANewColumnCountClearsTheCellsAndSaveWaitsForOneUnlessExcluded) {
  QWidget* panel = openPanel(openEditorWindow(kLeftHalf));
  ASSERT_NE(panel, nullptr);
  auto* column = find<QComboBox>(*panel, "column");
  // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the test
  // emits it to act as a user.
  column->setCurrentIndex(3);
  column->activated(3);
  EXPECT_EQ(find<QLabel>(*panel, "instruction")->text(),
            QStringLiteral("Please click on the start position"));
  EXPECT_FALSE(find<QPushButton>(*panel, "save")->isEnabled());

  // Excluding the application enables Save with no cell chosen and shows the note.
  find<QCheckBox>(*panel, "exclude")->click();
  EXPECT_TRUE(find<QPushButton>(*panel, "save")->isEnabled());
  EXPECT_FALSE(find<QLabel>(*panel, "excludedNote")->isHidden());
}

TEST_F(QuickConfigPanelTest, SaveWritesTheRuleAndANewWindowOfTheApplicationFollowsIt) {
  const auto first = openEditorWindow(kLeftHalf);
  QWidget* panel = openPanel(first);
  ASSERT_NE(panel, nullptr);
  find<QPushButton>(*panel, "save")->click();
  scheduler.runUntilIdle();
  // Delivers the deferred deletes so the closed panel is gone before isOpen is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(services.quickConfig.isOpen());

  // Opens the store file anew, so the check reads what was written to disk.
  CoreDataUtils reopened(storeHome.dir / "Tilora3.sqlite");
  const auto apps = emitted(RuledAppClient::live(reopened).all());
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(apps[0].bundleID, kEditor);
  ASSERT_TRUE(apps[0].rule);

  // After the first window closes, a second one opened elsewhere must be moved by the saved rule
  // to the left half.
  sim.closeWindow(first);
  const auto second = openEditorWindow({700, 300, 400, 300});
  EXPECT_EQ(second->frame(), kLeftHalf);
}

TEST_F(QuickConfigPanelTest, CancelStoresNothing) {
  QWidget* panel = openPanel(openEditorWindow(kLeftHalf));
  ASSERT_NE(panel, nullptr);
  find<QPushButton>(*panel, "cancel")->click();
  scheduler.runUntilIdle();
  EXPECT_FALSE(services.quickConfig.isOpen());
  // No ruled application is recorded in the store.
  EXPECT_TRUE(emitted(RuledAppClient::live(data).all()).empty());
}

}  // namespace
}  // namespace tilora::testing
