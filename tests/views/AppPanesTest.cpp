/*
 * Tests the preference panes that list applications on the real store file: the Main window pane,
 * where a tick marks an application main-only, and the Excluded pane, where applications are
 * deactivated. Each test seeds ruled apps in the store, opens a pane through `open`, drives it
 * through its widgets or model, and settles the scheduler so queued writes and reloads run. It
 * then reads back both the rows shown and the flags stored. The file chooser records the folders
 * it is offered and answers at once with `chosenPath`.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "preferences/views/ExcludedPane.h"
#include "preferences/views/MainWindowListModel.h"
#include "preferences/views/MainWindowPane.h"
#include "preferences/views/SearchTextField.h"
#include "store/ExtraAppClient.h"
#include "store/RuledAppClient.h"
#include "support/StoreFile.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

// The Main window and Excluded panes on the real store file, with a few
// installed applications; the file chooser answers with `chosenPath`.
class AppPanesTest : public PreferenceFixture {
 protected:
  // Five installed applications give the panes rows to sort and filter; the shown names, not the
  // identifiers, decide the order.
  AppPanesTest() {
    install("org.gnome.TextEditor.desktop", "Text Editor");
    install("firefox.desktop", "Firefox");
    install("org.gnome.Terminal.desktop", "Terminal");
    install("org.gnome.Calculator.desktop", "Calculator");
    install("thunderbird.desktop", "Thunderbird");
  }

  DesktopEntryChooser chooser() {
    return [this](QWidget*, const std::vector<std::string>& folders,
                  std::function<void(const std::string&)> chosen) {
      offeredFolders = folders;
      // With `chosenPath` unset the callback is never called, so nothing gets added.
      if (chosenPath) chosen(*chosenPath);
    };
  }

  template <typename Pane>
  Pane& open(std::unique_ptr<Pane>& pane) {
    // The pane is built after the store was seeded, so it loads the seeded ruled apps; running the
    // scheduler lets that first load finish before the test reads any rows.
    pane = std::make_unique<Pane>(*store, preferenceLinks, chooser());
    pane->resize(720, 520);
    pane->show();
    scheduler.runUntilIdle();
    return *pane;
  }

  // The flags of the application's ruled app in the store file; none without one.
  std::optional<std::pair<bool, bool>> storedFlags(const std::string& bundleID) {
    // Reads through a fresh live client on the store file rather than through the pane, so it sees
    // what was written, not what is shown. The pair is (deactivated, mainOnly).
    for (const auto& app : emitted(RuledAppClient::live(data).all())) {
      if (app.bundleID == bundleID) return std::pair{app.deactivated, app.mainOnly};
    }
    return std::nullopt;
  }

  Strings mainWindowRows() {
    Strings rows;
    for (const MainWindowRow& row : mainWindow->model().rows()) {
      // A row reads like "[x] Tool" or "[ ] Calculator Excluded"; the suffix marks a deactivated
      // application.
      rows.push_back((row.mainOnly ? "[x] " : "[ ] ") + row.app.name +
                     (row.excluded ? " Excluded" : ""));
    }
    return rows;
  }

  void tick(int row) {
    // Row indices follow the current display order, which changes as main-only applications move
    // to the front.
    QAbstractItemModel& rows = *mainWindow->list().model();
    rows.setData(rows.index(row, 0), Qt::Checked, Qt::CheckStateRole);
    scheduler.runUntilIdle();
  }

  Strings excludedNames() {
    Strings names;
    for (const AppInfo& app : excluded->apps()) names.push_back(app.name);
    return names;
  }

  // The running-apps submenu as the user opens it: each entry and its tick.
  Strings runningEntries() {
    QMenu& menu = excluded->runningAppsMenu();
    // The submenu fills itself when it is about to show, so the signal is emitted by hand before
    // its actions are read.
    Q_EMIT menu.aboutToShow();
    Strings entries;
    for (QAction* action : menu.actions()) {
      entries.push_back((action->isChecked() ? "[x] " : "[ ] ") + action->text().toStdString());
    }
    return entries;
  }

  void chooseRunning(const std::string& name) {
    // Fills the submenu first, so the named entry exists when it is triggered.
    runningEntries();
    for (QAction* action : excluded->runningAppsMenu().actions()) {
      if (action->text().toStdString() == name) action->trigger();
    }
    scheduler.runUntilIdle();
  }

  void chooseFileFromAddMenu() {
    // The file chooser is reached through the Add button's menu, and the entry is found by its
    // visible text.
    for (QAction* action : excluded->addButton().menu()->actions()) {
      if (action->text() == QStringLiteral("Select app from file system")) action->trigger();
    }
    scheduler.runUntilIdle();
  }

  std::optional<std::string> chosenPath;
  std::vector<std::string> offeredFolders;
  std::unique_ptr<MainWindowPane> mainWindow;
  std::unique_ptr<ExcludedPane> excluded;
};

TEST_F(AppPanesTest, MainWindowListsMainOnlyApplicationsFirstAndTheOthersByName) {
  data.container().insert(RuledApp{.bundleID = "thunderbird.desktop", .mainOnly = true});
  data.container().insert(RuledApp{.bundleID = "firefox.desktop", .deactivated = true});
  data.save();

  open(mainWindow);

  // Main-only applications come first and the rest follow by name; the deactivated one stays in
  // the list and is marked Excluded.
  EXPECT_EQ(mainWindowRows(), (Strings{"[x] Thunderbird", "[ ] Calculator", "[ ] Firefox Excluded",
                                       "[ ] Terminal", "[ ] Text Editor"}));
  EXPECT_EQ(find<QPushButton>(*mainWindow, "addFromFile")->text(), "Add app from file system");
  EXPECT_EQ(mainWindow->search().size(), QSize(200, 20));
}

TEST_F(AppPanesTest, TheSearchFindsNamesTypedInCapitalsAndClearingShowsAllAgain) {
  open(mainWindow);

  // The query ignores case: "TE" keeps the two names that contain "te".
  mainWindow->search().setQuery(QStringLiteral("TE"));
  EXPECT_EQ(mainWindowRows(), (Strings{"[ ] Terminal", "[ ] Text Editor"}));

  mainWindow->search().clearButton().click();
  EXPECT_EQ(mainWindowRows().size(), 5u);
}

TEST_F(AppPanesTest, TickingAndUntickingAnApplicationWritesMainWindowOnly) {
  open(mainWindow);

  // Row 2 is the third name in alphabetical order.
  tick(2);  // Terminal

  EXPECT_EQ(storedFlags("org.gnome.Terminal.desktop"), (std::pair{false, true}));
  EXPECT_EQ(mainWindowRows(), (Strings{"[x] Terminal", "[ ] Calculator", "[ ] Firefox",
                                       "[ ] Text Editor", "[ ] Thunderbird"}));

  // Terminal is now at row 0 as the only main-only application, so this acts on it again; with
  // both flags off its ruled app is gone from the store, not kept with false flags.
  tick(0);

  EXPECT_EQ(storedFlags("org.gnome.Terminal.desktop"), std::nullopt);
  EXPECT_EQ(mainWindowRows()[2], "[ ] Terminal");
}

TEST_F(AppPanesTest, AddingFromAFileListsTheApplicationAsMainOnly) {
  // A desktop file outside the installed set, so adding it also needs an extra app record.
  sim.workspace().addApplication("/opt/tools/org.example.Tool.desktop",
                                 {"org.example.Tool.desktop", "Tool"});
  chosenPath = "/opt/tools/org.example.Tool.desktop";
  open(mainWindow);

  find<QPushButton>(*mainWindow, "addFromFile")->click();
  scheduler.runUntilIdle();

  EXPECT_EQ(offeredFolders, sim.workspace().applicationFolders());
  EXPECT_EQ(storedFlags("org.example.Tool.desktop"), (std::pair{false, true}));
  // Exactly one extra app record, for the application that was not installed.
  EXPECT_EQ(emitted(ExtraAppClient::live(data).all()).size(), 1u);
  EXPECT_EQ(mainWindowRows().front(), "[x] Tool");
  EXPECT_EQ(mainWindow->list().currentIndex().row(), 0) << "the added application is shown";
}

// Adding an application that was main-only already used to turn main-only
// off, and listed it a second time.
TEST_F(AppPanesTest, AddingAnApplicationListedAlreadyNeverTurnsMainOnlyOff) {
  data.container().insert(RuledApp{.bundleID = "firefox.desktop", .mainOnly = true});
  data.save();
  chosenPath = "/usr/share/applications/firefox.desktop";
  open(mainWindow);

  // Adding twice checks that a repeated add keeps the flags and does not make a second row.
  for (int time = 0; time < 2; ++time) {
    find<QPushButton>(*mainWindow, "addFromFile")->click();
    scheduler.runUntilIdle();
    EXPECT_EQ(storedFlags("firefox.desktop"), (std::pair{false, true})) << time;
  }
  // Applications that are already installed need no extra app record.
  EXPECT_TRUE(emitted(ExtraAppClient::live(data).all()).empty());
  EXPECT_EQ(mainWindowRows().size(), 5u);
  EXPECT_EQ(mainWindow->list().currentIndex().row(), 0) << "the application is shown as listed";

  // An installed application that has no ruled app yet becomes main-only, and the row count stays
  // the same because it was already listed.
  chosenPath = "/usr/share/applications/thunderbird.desktop";
  find<QPushButton>(*mainWindow, "addFromFile")->click();
  scheduler.runUntilIdle();
  EXPECT_EQ(storedFlags("thunderbird.desktop"), (std::pair{false, true}));
  EXPECT_EQ(mainWindowRows().size(), 5u);
}

TEST_F(AppPanesTest, AFileThatNamesNoKnownApplicationChangesNothing) {
  // A file the workspace knows but that no application claims.
  sim.workspace().addFile("/home/user/notes.desktop");
  chosenPath = "/home/user/notes.desktop";
  open(mainWindow);

  find<QPushButton>(*mainWindow, "addFromFile")->click();
  scheduler.runUntilIdle();

  EXPECT_TRUE(emitted(RuledAppClient::live(data).all()).empty());
  EXPECT_TRUE(emitted(ExtraAppClient::live(data).all()).empty());
}

TEST_F(AppPanesTest, WithNothingExcludedTheExcludedPaneShowsTheHintAndTheAddMenu) {
  open(excluded);

  // With nothing excluded, the hint shows in place of the list.
  EXPECT_TRUE(find<QLabel>(*excluded, "excludedHint")->isVisibleTo(excluded.get()));
  EXPECT_FALSE(excluded->list().isVisibleTo(excluded.get()));
  EXPECT_EQ(excluded->addButton().text(), "Add");
}

TEST_F(AppPanesTest, ExcludingARunningApplicationListsItAndItsButtonTakesItOff) {
  sim.launchApplication("firefox.desktop");
  sim.launchApplication("org.gnome.Terminal.desktop");
  open(excluded);
  EXPECT_EQ(runningEntries(), (Strings{"[ ] Firefox", "[ ] Terminal"}));

  chooseRunning("Terminal");

  EXPECT_EQ(excludedNames(), Strings{"Terminal"});
  // Excluding writes deactivated true and mainOnly false.
  EXPECT_EQ(storedFlags("org.gnome.Terminal.desktop"), (std::pair{true, false}));
  EXPECT_EQ(runningEntries(), (Strings{"[ ] Firefox", "[x] Terminal"}));

  // Each listed entry has its own remove button, named after its bundle identifier.
  find<QToolButton>(*excluded, "remove:org.gnome.Terminal.desktop")->click();
  scheduler.runUntilIdle();

  EXPECT_TRUE(excludedNames().empty());
  // Once deactivated is off, the ruled app is removed entirely.
  EXPECT_EQ(storedFlags("org.gnome.Terminal.desktop"), std::nullopt);
  EXPECT_TRUE(find<QLabel>(*excluded, "excludedHint")->isVisibleTo(excluded.get()));
}

// Choosing an application that was excluded already used to take it off the list.
TEST_F(AppPanesTest, ChoosingAnExcludedApplicationAgainKeepsItExcluded) {
  data.container().insert(RuledApp{.bundleID = "firefox.desktop", .deactivated = true});
  data.save();
  sim.launchApplication("firefox.desktop");
  chosenPath = "/usr/share/applications/firefox.desktop";
  open(excluded);

  // Both ways of choosing target an application that is already excluded; neither may toggle it
  // back.
  chooseRunning("Firefox");
  chooseFileFromAddMenu();

  EXPECT_EQ(excludedNames(), Strings{"Firefox"});
  EXPECT_EQ(storedFlags("firefox.desktop"), (std::pair{true, false}));
}

TEST_F(AppPanesTest, AnApplicationExcludedFromAFileIsListed) {
  chosenPath = "/usr/share/applications/org.gnome.Calculator.desktop";
  open(excluded);

  chooseFileFromAddMenu();

  EXPECT_EQ(offeredFolders, sim.workspace().applicationFolders());
  EXPECT_EQ(excludedNames(), Strings{"Calculator"});
}

}  // namespace
}  // namespace tilora::testing
