/*
 * Checks the working group preferences pane as the program wires it to the settings, the shortcuts
 * and the key tap. Each test finds widgets by object name, changes them as a user would, then
 * checks the stored defaults, the shortcut masks and whether Tab with a modifier is taken for the
 * panel. The fixture adds an update manager whose fetcher never answers and a simulated
 * launch-at-login, so the pane's links can be filled. The pane is shown at 720 × 640 after
 * startUp.
 */
#include "preferences/views/WorkingGroupPreferenceView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/sim/SimLaunchAtLogin.h"
#include "preferences/views/HotkeyView.h"
#include "views/DocsScreenshot.h"
#include "workinggroup/owner/WorkingGroupKeyboardFixture.h"

namespace tilora::testing {
namespace {

// Never asked in these tests.
class IdleFetcher : public UpdateFeedFetcher {
 public:
  // The callback is dropped, so no update outcome is ever delivered.
  void fetch(const std::string&, std::function<void(Outcome)>) override {}
};

// These are the modifier bits used in KeyChord values; the EventFlags values used with the key tap
// are separate constants.
constexpr std::uint32_t kSuper = ClassicModifiers::command;
constexpr std::uint32_t kAlt = ClassicModifiers::option;
constexpr std::uint32_t kCtrl = ClassicModifiers::control;

// The pane on the working group and keyboard as the program wires them.
class WorkingGroupPreferenceViewTest : public WorkingGroupKeyboardFixture {
 protected:
  WorkingGroupPreferenceViewTest() {
    startUp();
    pane.resize(720, 640);
    pane.show();
  }

  template <typename Widget>
  Widget& part(const char* name) {
    auto* found = pane.findChild<Widget*>(QLatin1String(name));
    // Throws with the missing name so that a renamed widget fails the test with a clear message.
    if (!found) throw std::runtime_error(std::string("no part named ") + name);
    return *found;
  }
  // isVisibleTo asks whether the part would be visible within the pane, without depending on the
  // test window being mapped on screen.
  bool detailsShown() { return part<QWidget>("details").isVisibleTo(&pane); }
  std::optional<KeyChord> chord(const char* name) { return part<HotkeyView>(name).chord(); }
  bool marked(const char* name) { return part<QLabel>(name).isVisibleTo(&pane); }
  void chooseGroupCount(int count) {
    for (QAction* action : part<QToolButton>("groupCount").menu()->actions()) {
      // If no action's text matches the count, nothing is triggered and the count stays as it was.
      if (action->text() == QString::number(count)) action->trigger();
    }
  }
  void chooseDigitModifier(const char* name) {
    QComboBox& chooser = part<QComboBox>("digitModifier");
    chooser.setCurrentIndex(chooser.findText(QLatin1String(name)));
  }
  // Alt (or `flags`) held, Tab pressed: whether the tap took it for the panel.
  bool tabOpensThePanel(std::uint64_t flags) {
    hold(flags);
    // A swallow verdict means the key tap consumed Tab for the panel instead of passing it on.
    const bool taken = press(GuideKeyCode::tab) == TapVerdict::swallow;
    // Modifiers are released each time, so a later press in the same test starts with none held.
    releaseModifiers();
    settle();
    return taken;
  }

  IdleFetcher fetcher;
  // Members initialise in declaration order: the fetcher, the update manager and the
  // launch-at-login come before links, and the pane comes last because it is built from links.
  UpdatesManager updates{{.defaults = defaults, .mainQueue = scheduler, .fetcher = fetcher}};
  SimLaunchAtLogin launchAtLogin;
  PreferenceLinks links{.settings = settings,
                        .shortcuts = shortcuts,
                        .workingGroup = manager,
                        .updates = updates,
                        .launchAtLogin = launchAtLogin,
                        .keyTable = keyNames};
  WorkingGroupPreferenceView pane{links};
};

TEST_F(WorkingGroupPreferenceViewTest, AFreshInstallShowsAltTabAndSuperWithTheNumberKeys) {
  EXPECT_TRUE(part<QCheckBox>("enabled").isChecked());
  EXPECT_TRUE(detailsShown());
  EXPECT_EQ(part<QToolButton>("groupCount").text(), QStringLiteral("3 ▼"));
  EXPECT_FALSE(part<QCheckBox>("useSuperTab").isChecked());
  EXPECT_EQ(part<QComboBox>("digitModifier").currentText(), QStringLiteral("Super"));
  EXPECT_EQ(chord("toggleChord"), (KeyChord{.key = "Tab", .modifiers = kAlt}));
  EXPECT_EQ(chord("sameAppChord"), (KeyChord{.key = "grave", .modifiers = kAlt}));
  // The group chord has no key, only modifiers, which are held with the number keys.
  EXPECT_EQ(chord("groupChord"), (KeyChord{.modifiers = kSuper}));
  // The toggle chord is shown but cannot be edited.
  EXPECT_FALSE(part<HotkeyView>("toggleChord").isEnabled());
  EXPECT_TRUE(tabOpensThePanel(EventFlags::option));

  EXPECT_TRUE(testing::saveDocsScreenshot(pane, QStringLiteral("preferences-working-group")));
}

TEST_F(WorkingGroupPreferenceViewTest, TheOverrideMovesThePanelToSuperTabAndBack) {
  part<QCheckBox>("useSuperTab").click();
  EXPECT_EQ(defaults.object(SettingsKey::workingGroupUseCommandTab), DefaultsValue(true));
  EXPECT_EQ(shortcuts.wokringGroupMasking(), EventFlags::command);
  EXPECT_EQ(chord("toggleChord"), (KeyChord{.key = "Tab", .modifiers = kSuper}));
  EXPECT_EQ(chord("sameAppChord"), (KeyChord{.key = "grave", .modifiers = kSuper}));
  EXPECT_TRUE(tabOpensThePanel(EventFlags::command));

  part<QCheckBox>("useSuperTab").click();
  EXPECT_EQ(defaults.object(SettingsKey::workingGroupUseCommandTab), DefaultsValue(false));
  EXPECT_EQ(shortcuts.wokringGroupMasking(), EventFlags::option);
  EXPECT_EQ(chord("toggleChord"), (KeyChord{.key = "Tab", .modifiers = kAlt}));
}

TEST_F(WorkingGroupPreferenceViewTest, TheDigitModifierChosenIsStoredUsedAndShown) {
  chooseDigitModifier("Ctrl+Alt");
  EXPECT_EQ(defaults.object(SettingsKey::workingGroupDigitModifier),
            DefaultsValue(std::int64_t{kCtrl | kAlt}));
  EXPECT_EQ(shortcuts.sameAppGroupMasking(), EventFlags::control | EventFlags::option);
  EXPECT_EQ(chord("groupChord"), (KeyChord{.modifiers = kCtrl | kAlt}));

  // Changed behind the pane's back: it shows what the key tap uses once shown again.
  defaults.set(SettingsKey::workingGroupDigitModifier, std::int64_t{kCtrl});
  // Hiding and showing the pane makes it reread the stored modifier.
  pane.hide();
  pane.show();
  EXPECT_EQ(part<QComboBox>("digitModifier").currentText(), QStringLiteral("Ctrl"));
  EXPECT_EQ(chord("groupChord"), (KeyChord{.modifiers = kCtrl}));
}

TEST_F(WorkingGroupPreferenceViewTest, SwitchedOffItHidesTheRowsAndTheKeysStopOpeningThePanel) {
  part<QCheckBox>("enabled").click();
  EXPECT_EQ(defaults.object(SettingsKey::isWorkingGroupEnabled), DefaultsValue(false));
  EXPECT_FALSE(detailsShown());
  EXPECT_FALSE(tabOpensThePanel(EventFlags::option));

  part<QCheckBox>("enabled").click();
  EXPECT_EQ(defaults.object(SettingsKey::isWorkingGroupEnabled), DefaultsValue(true));
  EXPECT_TRUE(detailsShown());
  EXPECT_TRUE(tabOpensThePanel(EventFlags::option));
}

TEST_F(WorkingGroupPreferenceViewTest, ChoosingFourGroupsGoesThroughTheStore) {
  chooseGroupCount(4);
  settle();
  EXPECT_EQ(manager.state().userMaxGroupNum, 4);
  EXPECT_EQ(settings.userGroupMaxCount(), 4);
  EXPECT_EQ(part<QToolButton>("groupCount").text(), QStringLiteral("4 ▼"));
  // The menu keeps its ten choices whatever count is chosen.
  EXPECT_EQ(part<QToolButton>("groupCount").menu()->actions().size(), 10);
}

TEST_F(WorkingGroupPreferenceViewTest, AChordAnotherProgramHoldsIsMarked) {
  const auto tab = static_cast<std::uint16_t>(GuideKeyCode::tab);
  sim.keyTap().setHeldElsewhere({{tab, kAlt, false}});
  // Switching off and on again makes the pane check its chords anew now that Alt+Tab is held
  // elsewhere; the pane ends up enabled as before.
  part<QCheckBox>("enabled").click();
  part<QCheckBox>("enabled").click();

  EXPECT_TRUE(marked("toggleTaken"));
  EXPECT_FALSE(marked("sameAppTaken"));
  EXPECT_FALSE(marked("groupTaken"));
  EXPECT_NE(part<QLabel>("toggleTaken").toolTip().indexOf(QStringLiteral("Alt+Tab")), -1);

  // Super+Tab is free.
  part<QCheckBox>("useSuperTab").click();
  // Moving the toggle to Super+Tab clears the mark, since that chord is not held elsewhere.
  EXPECT_FALSE(marked("toggleTaken"));
}

}  // namespace
}  // namespace tilora::testing
