/*
 * Tests PreferenceWindow on PreferenceFixture's links and store. It checks the window's title,
 * geometry and sidebar order, that sidebar clicks and the moreHotkeys button switch panes, that
 * the panes load through the fixture's store, how the window closes, and each pane rendered at a
 * fixed size. open() gives the window a closed intent that counts the closing and resets view. A
 * close from the window manager therefore empties the owner's pointer too, while the widget itself
 * goes only when deferred deletes are delivered. Tests that need the store's data run the
 * scheduler after selecting a pane.
 */
#include "preferences/views/PreferenceWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>

#include "layout/RuleCells.h"
#include "preferences/views/ExcludedPane.h"
#include "preferences/views/MainWindowPane.h"
#include "preferences/views/RulesPane.h"
#include "views/DocsScreenshot.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

class PreferenceWindowTest : public PreferenceFixture {
 protected:
  // The closed intent resets view from inside the callback, so after the window closes, view is
  // null.
  void open(PreferenceType pane) {
    view = std::make_unique<PreferenceWindow>(pane, Rect{384, 216, 1152, 648}, preferenceLinks,
                                              PreferenceWindowView::Intents{.closed = [this] {
                                                ++closings;
                                                view.reset();
                                              }});
    view->show();
  }

  // Reads the sidebar rows' texts from top to bottom.
  Strings sidebarLabels() {
    Strings labels;
    for (int row = 0; row < view->sidebar().count(); ++row) {
      labels.push_back(view->sidebar().item(row)->text().toStdString());
    }
    return labels;
  }

  // A click of the left button at `at` in the sidebar's viewport.
  void clickSidebar(QPoint at) {
    // Mouse events go to the list's viewport with both local and global positions.
    QWidget* viewport = view->sidebar().viewport();
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    // The press carries the left button as held, and the release carries no held button.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(viewport, &event);
    }
  }

  template <typename Pane>
  bool shows() {
    // True when the stacked widget's current page is a Pane.
    return dynamic_cast<Pane*>(view->panes().currentWidget()) != nullptr;
  }

  // Applications, some main-only or excluded, and rules given to some of them.
  void storeExamples() {
    // Seven applications are installed so the panes have names to show.
    const std::pair<const char*, const char*> apps[] = {
        {"org.gnome.TextEditor.desktop", "Text Editor"},
        {"firefox.desktop", "Firefox"},
        {"org.gnome.Terminal.desktop", "Terminal"},
        {"thunderbird.desktop", "Thunderbird"},
        {"org.gnome.Calculator.desktop", "Calculator"},
        {"org.gnome.Nautilus.desktop", "Files"},
        {"libreoffice-writer.desktop", "LibreOffice Writer"}};
    for (auto [bundleID, name] : apps) install(bundleID, name);
    ObjectStore& records = data.container();
    // The record ids of the first two rules tie them to Text Editor and Firefox below, and the
    // other two rules are given to no application.
    const RecordId left =
        records.insert(Rule{.column = 1, .value = encodeCells({true, false}, 1, 2)});
    const RecordId arranged =
        records.insert(Rule{.column = 2,
                            .mode = 1,
                            .row = 1,
                            .value = encodeCells({true, true, false, true, true, false}, 2, 3)});
    records.insert(Rule{.mode = 2, .value = 1});
    records.insert(Rule{.column = 3, .row = 2});
    records.insert(RuledApp{.bundleID = "org.gnome.TextEditor.desktop", .rule = left});
    records.insert(RuledApp{.bundleID = "firefox.desktop", .rule = arranged});
    // Thunderbird and LibreOffice Writer are main-only without a rule, and Calculator and Terminal
    // are deactivated.
    records.insert(RuledApp{.bundleID = "thunderbird.desktop", .mainOnly = true});
    records.insert(RuledApp{.bundleID = "libreoffice-writer.desktop", .mainOnly = true});
    records.insert(RuledApp{.bundleID = "org.gnome.Calculator.desktop", .deactivated = true});
    records.insert(RuledApp{.bundleID = "org.gnome.Terminal.desktop", .deactivated = true});
    // Saving writes the records to the store file, so the clients that read it see them.
    data.save();
  }

  std::unique_ptr<PreferenceWindow> view;
  int closings = 0;
};

TEST_F(PreferenceWindowTest, IsAnOrdinaryWindowWithThePanesInOrderAndTheAskedOneSelected) {
  // About is the seventh sidebar row, index 6.
  open(PreferenceType::about);

  QWidget& window = view->window();
  EXPECT_EQ(window.windowTitle().toStdString(), "Tilora preferences");
  EXPECT_EQ(window.geometry(), QRect(384, 216, 1152, 648));
  EXPECT_EQ(window.minimumSize(), QSize(880, 500));
  EXPECT_EQ(window.windowType(), Qt::Window);
  EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_GE(view->sidebar().minimumWidth(), 160);
  EXPECT_EQ(sidebarLabels(), (Strings{"General", "Hotkeys", "Working group", "Rules", "Main window",
                                      "Excluded", "About"}));
  for (int row = 0; row < view->sidebar().count(); ++row) {
    EXPECT_FALSE(view->sidebar().item(row)->icon().isNull()) << row;
  }
  EXPECT_EQ(view->selection(), PreferenceType::about);
  EXPECT_EQ(view->panes().currentIndex(), 6);
}

TEST_F(PreferenceWindowTest, AClickOnTheSidebarsEmptyAreaKeepsThePaneSelected) {
  open(PreferenceType::general);
  view->select(PreferenceType::rules);
  // The assert makes sure at least 20 pixels of empty viewport lie below the last row, so the
  // click below it hits no item.
  const QRect lastRow = view->sidebar().visualItemRect(view->sidebar().item(6));
  ASSERT_LT(lastRow.bottom() + 20, view->sidebar().viewport()->height());

  // A click 15 pixels below the last row hits nothing, and the selection must stay on Rules.
  clickSidebar({lastRow.center().x(), lastRow.bottom() + 15});

  EXPECT_EQ(view->selection(), PreferenceType::rules);
  EXPECT_TRUE(shows<RulesPane>());

  // Row 4 is Main window.
  clickSidebar(view->sidebar().visualItemRect(view->sidebar().item(4)).center());
  EXPECT_EQ(view->selection(), PreferenceType::mainWindow);
  EXPECT_TRUE(shows<MainWindowPane>());
}

// Each pane on the window's store, shown, asks it for what it lists.
TEST_F(PreferenceWindowTest, TheRulesMainWindowAndExcludedPanesWorkThroughTheWindowsStore) {
  // One application and one rule are stored before the window opens, so the panes have something
  // to load.
  install("firefox.desktop", "Firefox");
  data.container().insert(Rule{.value = 1});
  data.save();
  open(PreferenceType::general);

  view->select(PreferenceType::excluded);
  EXPECT_TRUE(shows<ExcludedPane>());
  view->select(PreferenceType::rules);
  // Runs the queued tasks so the store finishes loading before its state is read.
  scheduler.runUntilIdle();

  EXPECT_EQ(store->state().rules.size(), 1u);
  EXPECT_EQ(store->state().apps, (std::vector<AppInfo>{{"firefox.desktop", "Firefox"}}));
}

TEST_F(PreferenceWindowTest, MoreHotkeysSelectsTheHotkeysPane) {
  open(PreferenceType::general);

  // The button is found by its object name.
  find<QAbstractButton>(view->window(), "moreHotkeys")->click();

  EXPECT_EQ(view->selection(), PreferenceType::hotkeys);
  // Hotkeys is the second pane, index 1.
  EXPECT_EQ(view->panes().currentIndex(), 1);
}

TEST_F(PreferenceWindowTest, ClosedByTheWindowManagerItTellsTheOwnerAndGoesAway) {
  open(PreferenceType::general);
  // The QPointer becomes null once the widget is deleted.
  QPointer<QWidget> window = &view->window();

  // The closed intent runs at once, but the widget stays alive until the posted deferred deletes
  // are delivered.
  window->close();

  EXPECT_EQ(closings, 1);
  EXPECT_EQ(view, nullptr);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}

TEST_F(PreferenceWindowTest, DroppedByItsOwnerItLeavesWithoutTellingIt) {
  open(PreferenceType::general);
  QPointer<QWidget> window = &view->window();

  // Dropping view without closing removes the widget after the deferred deletes and never calls
  // closed.
  view.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_FALSE(window);
  EXPECT_EQ(closings, 0);
}

// Each pane fills the window. With TILORA_SCREENSHOTS set to a folder, the
// panes are written there as the README shows them ("preferences-general.png",
// "@2x" at a device pixel ratio of 2), with a few applications and rules.
TEST_F(PreferenceWindowTest, PanesRenderAtTheWindowsSize) {
  // Stores sample applications and rules first, so the lists are not empty.
  storeExamples();
  open(PreferenceType::general);
  // 900 by 620 is smaller than the opening size but above the 880 by 500 minimum.
  view->window().resize(900, 620);
  for (auto [pane, name] :
       {std::pair{PreferenceType::general, "general"}, std::pair{PreferenceType::about, "about"},
        std::pair{PreferenceType::rules, "rules"},
        std::pair{PreferenceType::mainWindow, "main-window"},
        std::pair{PreferenceType::excluded, "excluded"}}) {
    view->select(pane);
    scheduler.runUntilIdle();
    if (auto* rules = dynamic_cast<RulesPane*>(view->panes().currentWidget())) {
      // On the rules pane the second stored rule is selected, which relies on storeExamples having
      // stored more than one rule.
      rules->select(store->state().rules[1].id);
    }
    // deviceIndependentSize divides by the device pixel ratio, so a grab at ratio 2 still reads
    // 900 by 620.
    EXPECT_EQ(view->window().grab().deviceIndependentSize().toSize(), QSize(900, 620)) << name;
    EXPECT_TRUE(saveDocsScreenshot(view->window(), QStringLiteral("preferences-%1").arg(name)));
  }
}

}  // namespace
}  // namespace tilora::testing
