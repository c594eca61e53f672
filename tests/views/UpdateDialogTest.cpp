/*
 * Checks that the update dialog shows the right heading, body, release notes and link for each
 * kind of update outcome. The checks read the dialog back through child widgets found by object
 * name. shownIn turns the parts named heading, body, notes and link into plain strings, so each
 * test compares text rather than widgets. The newer-version case also saves a documentation
 * screenshot. The last test goes through the static present entry point and counts the visible
 * top-level dialogs.
 */
#include "preferences/views/UpdateDialog.h"
#include "views/DocsScreenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <cstdlib>
#include <string>

namespace tilora::testing {
namespace {

using Kind = UpdateOutcome::Kind;

// What a person reads in the dialog, by part; a hidden part reads as empty.
struct Shown {
  std::string heading;
  std::string body;
  std::string notes;
  std::string link;
};

// A missing child and a hidden child both read as an empty string, so a test cannot tell the two
// apart.
Shown shownIn(UpdateDialog& dialog) {
  auto label = [&](const char* name) {
    auto* part = dialog.findChild<QLabel*>(QLatin1String(name));
    return part && !part->isHidden() ? part->text().toStdString() : std::string();
  };
  auto* notes = dialog.findChild<QPlainTextEdit*>(QStringLiteral("notes"));
  return {label("heading"), label("body"),
          notes && !notes->isHidden() ? notes->toPlainText().toStdString() : std::string(),
          label("link")};
}

// Shared base outcome: the link test copies it and changes only the link and notes, so every other
// field stays a valid newer-version outcome.
const UpdateOutcome kNewer{.kind = Kind::newerVersion,
                           .currentVersion = "1.4.0",
                           .release = {.version = "1.5.0",
                                       .notes = "Layouts are applied faster.\nFixed: the panel "
                                                "opened on the wrong monitor.",
                                       .link = "https://example.org/releases/1.5.0"}};

TEST(UpdateDialogTest, ANewerVersionShowsItsNotesAndALinkToItsPage) {
  UpdateDialog dialog(kNewer);
  const Shown shown = shownIn(dialog);
  EXPECT_EQ(shown.heading, "Tilora 1.5.0 is available");
  EXPECT_NE(shown.body.find("You have version 1.4.0."), std::string::npos) << shown.body;
  EXPECT_EQ(shown.notes, kNewer.release.notes);
  EXPECT_EQ(shown.link, "<a href=\"https://example.org/releases/1.5.0\">Open the release page</a>");

  // adjustSize resizes the dialog to fit its contents, so the saved screenshot is not cut off at
  // its default size.
  dialog.adjustSize();
  EXPECT_TRUE(testing::saveDocsScreenshot(dialog, QStringLiteral("update-dialog")));
}

TEST(UpdateDialogTest, ALinkThatIsNotAWebPageIsLeftOut) {
  // Each entry fails as a web page in its own way: empty, a file scheme, a script scheme, and an
  // https scheme with no host.
  for (const char* link : {"", "file:///etc/passwd", "javascript:alert(1)", "https://"}) {
    UpdateOutcome outcome = kNewer;
    outcome.release.link = link;
    // With the notes cleared as well, the notes part must read empty, so this case also checks
    // that empty notes are hidden.
    outcome.release.notes.clear();
    UpdateDialog dialog(outcome);
    EXPECT_EQ(shownIn(dialog).link, "") << link;
    EXPECT_EQ(shownIn(dialog).notes, "") << link;
  }
}

TEST(UpdateDialogTest, UpToDateFailedAndNoFeedSayWhatHappened) {
  struct Case {
    UpdateOutcome outcome;
    std::string heading;
    std::string body;
  };
  // The failed and noFeed cases expect the body to equal the problem string exactly, markup and
  // quotes included, so the dialog passes it through unaltered.
  const Case cases[] = {
      {{.kind = Kind::upToDate, .currentVersion = "1.4.0", .release = {.version = "1.4.0"}},
       "Tilora is up to date",
       "Version 1.4.0 is the newest version."},
      {{.kind = Kind::failed, .problem = "Tilora could not check for updates: <b>404</b>."},
       "The update check failed",
       "Tilora could not check for updates: <b>404</b>."},
      {{.kind = Kind::noFeed, .problem = "No update feed is set; add \"updateFeedURL\"."},
       "No update feed is set",
       "No update feed is set; add \"updateFeedURL\"."},
  };
  for (const auto& c : cases) {
    UpdateDialog dialog(c.outcome);
    const Shown shown = shownIn(dialog);
    EXPECT_EQ(shown.heading, c.heading);
    EXPECT_EQ(shown.body, c.body);
    EXPECT_EQ(shown.notes, "");
    EXPECT_EQ(shown.link, "");
  }
}

TEST(UpdateDialogTest, PresentingAnotherOutcomeReplacesTheDialogShown) {
  UpdateDialog::present(kNewer);
  // The second call comes while the first dialog may still be up; processEvents lets queued events
  // run before the windows are counted.
  UpdateDialog::present({.kind = Kind::upToDate, .currentVersion = "1.5.0"});
  QApplication::processEvents();
  int visible = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = dynamic_cast<UpdateDialog*>(window);
    if (dialog && dialog->isVisible()) {
      ++visible;
      EXPECT_EQ(shownIn(*dialog).heading, "Tilora is up to date");
      // Closed here so that no visible dialog is left over for later tests.
      dialog->close();
    }
  }
  EXPECT_EQ(visible, 1);
}

}  // namespace
}  // namespace tilora::testing
