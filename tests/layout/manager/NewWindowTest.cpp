/*
 * Checks how the fixture's manager decides on new windows. It covers blocked and excluded
 * applications, applications without an identifier, main-window-only rules, untitled windows
 * waiting for a title, front-most decisions and windows prepared before they are shown. It also
 * checks LayoutManagerState's blocked list and initial values. Each test opens windows on the
 * simulated desktop, settles the queue, and compares frames, frame-write counts, stored Layout
 * records and the manager's windows and layouts maps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "layout/LayoutManagerState.h"
#include "layout/RuleCells.h"
#include "layout/manager/LayoutManagerFixture.h"

namespace tilora {
namespace {

using testing::LayoutManagerFixture;

const std::string kEditor = "org.example.Editor";
const std::string kExcluded = "org.example.Excluded";

const Rect kLeftHalf{0, 40, 960, 1040};

TEST(LayoutManagerStateTest, BlocksTheProgramItselfFirstThenTheSystemOverlays) {
  // The given bundle comes first, followed by four system overlay identifiers.
  EXPECT_EQ(LayoutManagerState::blockedBundleIds("org.tilora.Tilora"),
            (std::vector<std::string>{"org.tilora.Tilora", "com.apple.notificationcenterui",
                                      "com.pilotmoon.popclip", "com.runningwithcrayons.Alfred",
                                      "com.apple.controlcenter"}));
  // initial puts its argument at the front of blockApps, starts with no custom-rule state and no
  // front-most window, and gives each state a fresh id.
  const auto initial = LayoutManagerState::initial("");
  EXPECT_EQ(initial.blockApps.front(), "");
  EXPECT_EQ(initial.customRuleLayoutIndex, 0);
  EXPECT_FALSE(initial.lastCustomRuleID);
  EXPECT_FALSE(initial.frontmostWindow);
  EXPECT_NE(initial.id, LayoutManagerState::initial("").id) << "every state has its own id";
}

class NewWindowTest : public LayoutManagerFixture {
 protected:
  // Added as a member initializer, so the rule exists before any test body runs.
  RecordId leftHalf = addRule(kFixedPositionMode, 2, 1, {true, false});
};

// Neither a rule nor remembered frames, not at creation, not by "Layout all",
// not when the excluded application's rule changes.
TEST_F(NewWindowTest, BlockedAndExcludedApplicationsAreNeverTouched) {
  // The fourth argument marks the application as deactivated, which excludes it.
  setApp(kExcluded, leftHalf, false, true);
  const Rect frame{300, 200, 700, 500};
  std::vector<SimDesktop::WindowPtr> windows;
  for (const auto& bundle : {kOwnBundle, std::string("com.apple.controlcenter"), kExcluded}) {
    windows.push_back(open(sim.launchApplication(bundle), "Window", frame));
  }

  layoutAll();
  // Editing the excluded application's rule would lay out its ruled applications; the excluded one
  // must still stay put.
  RuleClient::live(data).updateValue(leftHalf, 0b01);
  settle();

  for (const auto& window : windows) {
    SCOPED_TRACE(window->application()->bundleIdentifier().value_or(""));
    EXPECT_EQ(window->frame(), frame);
    // Zero writes, not just an unchanged frame: the manager never set the frame at all.
    EXPECT_EQ(sim.frames().frameWrites(*window), 0);
    EXPECT_TRUE(recordsOf(*window->application()->bundleIdentifier()).empty());
  }
  EXPECT_TRUE(manager.state().windows.empty());
  EXPECT_TRUE(manager.state().layouts.empty());
}

TEST_F(NewWindowTest, WindowOfAnApplicationWithoutIdentifierIsLeftAlone) {
  // An application launched with no bundle identifier gets no frame writes and no stored record.
  const auto window = open(sim.launchApplication(std::nullopt), "Window", {300, 200, 700, 500});
  EXPECT_EQ(sim.frames().frameWrites(*window), 0);
  EXPECT_TRUE(data.container().fetchAll<Layout>().empty());
}

TEST_F(NewWindowTest, MainWindowOnlyLaysOutOneOpenWindowAtATime) {
  setApp(kEditor, leftHalf, true);
  const auto app = sim.launchApplication(kEditor);
  const Rect elsewhere{500, 300, 600, 400};

  const auto first = open(app, "One", elsewhere);
  const auto second = open(app, "Two", elsewhere);
  EXPECT_EQ(first->frame(), kLeftHalf);
  // With main-window-only, a second window is left alone while the first laid-out one is still
  // open.
  EXPECT_EQ(second->frame(), elsewhere) << "the first window is still open";

  layoutAll();
  EXPECT_EQ(second->frame(), elsewhere) << "the laid-out window still counts";

  sim.closeWindow(first);
  settle();
  const auto third = open(app, "Three", elsewhere);
  // Closing the first window frees the slot, so the next new window is laid out.
  EXPECT_EQ(third->frame(), kLeftHalf);
  EXPECT_EQ(second->frame(), elsewhere);
  EXPECT_TRUE(recordsOf(kEditor).empty()) << "windows of a ruled application are not remembered";
}

TEST_F(NewWindowTest, UntitledWindowIsDecidedWhenItsTitleArrives) {
  const Rect remembered{0.5, 0.0, 0.5, 0.5};
  const RecordId record = remember(kEditor, "Report", remembered, identityOf(primary));
  const auto window = open(sim.launchApplication(kEditor), "", {100, 100, 400, 300});
  EXPECT_EQ(sim.frames().frameWrites(*window), 0);
  EXPECT_EQ(recordsOf(kEditor).size(), 1u) << "untitled windows are not remembered";

  sim.setTitle(window, "Report");
  settle();
  // The remembered fractions give {960, 40, 960, 520}, and the window is bound to the matching
  // record.
  EXPECT_EQ(window->frame(), testing::placedIn(kVisible, remembered));
  EXPECT_EQ(manager.state().layouts.at(window->identity()), record);
}

TEST_F(NewWindowTest, FrontmostWindowIsDecidedOnceAndForgottenWhenDestroyed) {
  setApp(kEditor, leftHalf);
  autoLayoutDisabled = true;
  // Opened with auto layout off, so it is not decided at creation.
  const auto window = open(sim.launchApplication(kEditor), "One", {500, 300, 600, 400});
  autoLayoutDisabled = false;

  // Turned back on, the front-most change decides the window once.
  manager.send(LayoutAction::FrontmostWindowChanged{window});
  EXPECT_EQ(manager.state().frontmostWindow, window);
  EXPECT_EQ(window->frame(), kLeftHalf) << "a window not laid out yet is decided";

  sim.moveWindow(window, {500, 300, 600, 400});
  settle();
  manager.send(LayoutAction::FrontmostWindowChanged{window});
  // The window was already laid out, so the user's frame stands.
  EXPECT_EQ(window->frame(), (Rect{500, 300, 600, 400})) << "a laid-out window is not";

  sim.closeWindow(window);
  settle();
  // Destroying the window clears both the front-most slot and its binding.
  EXPECT_EQ(manager.state().frontmostWindow, nullptr);
  EXPECT_TRUE(manager.state().windows.empty());
}

// A window prepared before it is shown is given what would be decided for it
// then, and nothing is bound: once shown it is decided on as any window and
// takes the same place, so it is not moved again.
TEST_F(NewWindowTest, APreparedWindowIsGivenWhatShowingItDecidesAndNothingIsBound) {
  const std::string mainOnly = "org.example.Main";
  const std::string notes = "org.example.Notes";
  const Rect elsewhere{500, 300, 600, 400};
  const Rect remembered{0.5, 0.0, 0.5, 0.5};
  setApp(kEditor, leftHalf);
  setApp(mainOnly, leftHalf, true);
  setApp(kExcluded, leftHalf, false, true);
  remember(notes, "Report", remembered, identityOf(primary));
  // The main-window-only application already has a laid-out window, so the "Second" case must be
  // left alone.
  ASSERT_EQ(open(sim.launchApplication(mainOnly), "First", elsewhere)->frame(), kLeftHalf);

  struct Case {
    std::string name;
    std::string bundle;
    std::string title;
    std::optional<Rect> placed;
    // Bound once shown (a remembered window to a new record when none matched).
    bool bound;
    bool autoLayoutOff = false;
  };
  const std::vector<Case> cases{
      {"by its rule", kEditor, "One", kLeftHalf, true},
      {"main window only, one laid out", mainOnly, "Second", std::nullopt, false},
      {"excluded", kExcluded, "One", std::nullopt, false},
      {"the program itself", kOwnBundle, "One", std::nullopt, false},
      {"remembered", notes, "Report", testing::placedIn(kVisible, remembered), true},
      {"a title not remembered", notes, "Draft", std::nullopt, true},
      {"untitled", notes, "", std::nullopt, false},
      {"automatic layout off", kEditor, "Two", std::nullopt, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    autoLayoutDisabled = c.autoLayoutOff;
    // Records are counted before each case so that preparing a window is shown to store none.
    const auto records = data.container().fetchAll<Layout>().size();
    // prepareWindow creates the window without showing it; each case launches its application
    // afresh.
    const auto window = sim.prepareWindow(sim.launchApplication(c.bundle), c.title, elsewhere);
    settle();
    EXPECT_EQ(window->frame(), c.placed.value_or(elsewhere));
    EXPECT_EQ(data.container().fetchAll<Layout>().size(), records) << "nothing remembered yet";
    EXPECT_FALSE(manager.state().windows.contains(window->identity()));
    EXPECT_FALSE(manager.state().layouts.contains(window->identity()));
    // Writes are counted after preparing, so showing the window must add none.
    const int writes = sim.frames().frameWrites(*window);

    sim.showWindow(window);
    settle();
    EXPECT_EQ(window->frame(), c.placed.value_or(elsewhere));
    EXPECT_EQ(sim.frames().frameWrites(*window), writes) << "shown where it was placed";
    // A window with a title not remembered is bound once shown, to a newly stored record.
    EXPECT_EQ(manager.state().windows.contains(window->identity()), c.bound);
  }
}

}  // namespace
}  // namespace tilora
