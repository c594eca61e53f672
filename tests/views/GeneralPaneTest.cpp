/*
 * Tests the General preferences pane against the services of PreferenceFixture. Each test builds a
 * fresh pane with make, clicks its children found by object name, and then checks the fixture's
 * settings, launch-at-login, shortcut store, update fetcher or `calls`. Renaming a child widget in
 * the pane breaks these lookups. The last test builds an AboutPane on its own, with a version and
 * an optional feedback address.
 */
#include "preferences/views/GeneralPane.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "preferences/views/AboutPane.h"
#include "preferences/views/HotkeyView.h"
#include "views/PreferenceFixture.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

// Holds the pane under test in `pane`, so helpers and assertions can reach it after make returns.
class GeneralPaneTest : public PreferenceFixture {
 protected:
  // The new pane is built before the old one is destroyed by the assignment, and it reads the
  // fixture's current state, so settings must be changed before calling make. The callback handed
  // to the pane only appends "hotkeys pane" to `calls`.
  GeneralPane& make(std::vector<WebLink> webLinks = {}) {
    pane = std::make_unique<GeneralPane>(preferenceLinks, std::move(webLinks),
                                         [this] { calls.push_back("hotkeys pane"); });
    return *pane;
  }

  // Dereferences `pane`, so make must have run first.
  QCheckBox* box(const char* name) { return find<QCheckBox>(*pane, name); }
  HotkeyView* recorder() { return find<HotkeyView>(*pane, "layoutHotkey"); }

  // Compares each label's full text, so a label that only contains `text` does not count.
  bool hasLabel(QWidget& root, const std::string& text) {
    const auto labels = root.findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&](QLabel* label) { return label->text().toStdString() == text; });
  }

  std::unique_ptr<GeneralPane> pane;
};

// Runs both states so that a switch tied to the wrong setting, or to a constant, fails one of the
// passes. The auto-layout box is the inverse of its setting, because the setting stores
// "disabled".
TEST_F(GeneralPaneTest, SwitchesShowTheStoredSettings) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    services.settings.setAutoLayoutDisabled(on);
    services.settings.setMenubarIconHide(on);
    services.settings.setAutomaticallyChecksForUpdates(on);
    launchAtLogin.setEnabled(on);

    // Built after the settings are written, since the pane reads them only when it is made.
    make();

    EXPECT_EQ(box("autoLayout")->isChecked(), !on);
    EXPECT_EQ(box("hideMenubarIcon")->isChecked(), on);
    EXPECT_EQ(box("automaticallyCheckForUpdates")->isChecked(), on);
    EXPECT_EQ(box("startup")->isChecked(), on);
  }
}

// With the fixture's defaults, auto layout starts checked and the other three start unchecked, so
// a single click on each flips every stored value to true.
TEST_F(GeneralPaneTest, SwitchesWriteTheirSettingsWhenChanged) {
  make();

  box("autoLayout")->click();
  box("hideMenubarIcon")->click();
  box("automaticallyCheckForUpdates")->click();
  box("startup")->click();

  EXPECT_TRUE(services.settings.isAutoLayoutDisabled());
  // Hiding the icon is reported only through the setMenubarIconHidden link, which the fixture logs
  // as "hide icon".
  EXPECT_EQ(calls, Strings{"hide icon"});
  EXPECT_TRUE(services.settings.automaticallyChecksForUpdates());
  // The updates manager must follow the setting as well as the stored value.
  EXPECT_TRUE(services.updates.automaticallyChecks());
  EXPECT_TRUE(launchAtLogin.isEnabled());

  // Clicking a second time shows that the switches write in both directions.
  box("autoLayout")->click();
  box("automaticallyCheckForUpdates")->click();
  EXPECT_FALSE(services.settings.isAutoLayoutDisabled());
  EXPECT_FALSE(services.updates.automaticallyChecks());
}

// failWith makes the simulated launch-at-login refuse, so the pane has to roll the box back and
// show the refusal text in its "startupProblem" label.
TEST_F(GeneralPaneTest, ARefusedStartupSwitchShowsWhyAndStaysOff) {
  launchAtLogin.failWith("The autostart folder cannot be written.");
  make();
  auto* problem = find<QLabel>(*pane, "startupProblem");

  box("startup")->click();

  EXPECT_FALSE(box("startup")->isChecked());
  EXPECT_FALSE(problem->isHidden());
  EXPECT_EQ(problem->text().toStdString(), "The autostart folder cannot be written.");

  // With the failure cleared, the same click succeeds and the problem label is hidden again.
  launchAtLogin.failWith(std::nullopt);
  box("startup")->click();
  EXPECT_TRUE(box("startup")->isChecked());
  EXPECT_TRUE(problem->isHidden());
}

// The second argument of storeHotkey is the binding type. The recorder shows type 1 only, so the
// type 0 chord stored first must not appear.
TEST_F(GeneralPaneTest, TheRecorderShowsTheLayoutHotkeyAndFollowsTheShortcutStore) {
  storeHotkey(chord("a", ClassicModifiers::command), 0);
  storeHotkey(chord("l", ClassicModifiers::control | ClassicModifiers::option), 1);
  make();
  EXPECT_EQ(recorder()->chord(), chord("l", ClassicModifiers::control | ClassicModifiers::option));

  // As the Hotkeys pane changes it.
  storeHotkey(chord("F5", ClassicModifiers::shift), 1);
  EXPECT_EQ(recorder()->chord(), chord("F5", ClassicModifiers::shift));

  // A cleared binding empties the recorder without changing its 200x30 size.
  storeHotkey(std::nullopt, 1);
  EXPECT_EQ(recorder()->chord(), std::nullopt);
  EXPECT_EQ(recorder()->size(), QSize(200, 30));
}

// A store update that arrives after the pane is destroyed must not reach the destroyed recorder. A
// pane made afterwards still reads the new chord from the store.
TEST_F(GeneralPaneTest, ARecorderOfAClosedWindowIsLeftAloneByTheStore) {
  make();
  pane.reset();

  storeHotkey(chord("l", ClassicModifiers::command), 1);

  make();
  EXPECT_EQ(recorder()->chord(), chord("l", ClassicModifiers::command));
}

// The feed address is placed in defaults under kFeedKey. The click must fetch it at once, and the
// expected fetch carries a query suffix after the feed address.
TEST_F(GeneralPaneTest, CheckForUpdateAsksTheFeedNow) {
  defaults.set(UpdatesManager::kFeedKey, std::string("https://releases.example.org/feed.xml"));
  make();

  find<QAbstractButton>(*pane, "checkForUpdate")->click();

  EXPECT_EQ(fetcher.addresses, Strings{"https://releases.example.org/feed.xml?1700000000.000000"});
}

// The version label is built from the fixture's version values. The Tutorials button stays
// disabled while preferenceLinks.showTutorial is unset, and make is called again after setting it
// because the pane reads its links when built.
TEST_F(GeneralPaneTest, ShowsTheVersionAndTheTutorialsLinkOnlyWorksWithATutorial) {
  make();
  EXPECT_TRUE(hasLabel(*pane, "Tilora Version 1.2.0 (build 34)"));
  EXPECT_FALSE(find<QAbstractButton>(*pane, "tutorials")->isEnabled());

  preferenceLinks.showTutorial = [this] { calls.push_back("tutorial"); };
  make();
  find<QAbstractButton>(*pane, "tutorials")->click();
  EXPECT_EQ(calls, Strings{"tutorial"});
}

// Entries whose QUrl is empty get no button, while the entry with a file URL does.
TEST_F(GeneralPaneTest, LinksWithoutAnAddressAreNotShown) {
  make({{"User Guide", "book.fill", QUrl::fromLocalFile("/usr/share/doc/tilora/README.md")},
        {"Website", "house.fill", {}},
        {"Privacy Policy", "lock.shield.fill", {}}});

  const Strings buttons = buttonTexts(*pane);
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "User Guide"), buttons.end());
  EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "Website"), buttons.end());
  EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "Privacy Policy"), buttons.end());
}

// An empty second argument means no feedback address, so no Feedback button is created.
TEST_F(GeneralPaneTest, AboutShowsTheVersionAndFeedbackOnlyWithAnAddress) {
  AboutPane without({.shortVersion = "1.2.0", .buildNumber = "34"}, {});
  EXPECT_TRUE(hasLabel(without, "Version 1.2.0 (build 34)"));
  const Strings plain = buttonTexts(without);
  EXPECT_EQ(std::find(plain.begin(), plain.end(), "Feedback"), plain.end());

  AboutPane with({.shortVersion = "1.2.0", .buildNumber = "34"},
                 QUrl("mailto:feedback@example.org"));
  const Strings withFeedback = buttonTexts(with);
  EXPECT_NE(std::find(withFeedback.begin(), withFeedback.end(), "Feedback"), withFeedback.end());
}

}  // namespace
}  // namespace tilora::testing
