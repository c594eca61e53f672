#include <gtest/gtest.h>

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
  EXPECT_EQ(LayoutManagerState::blockedBundleIds("org.tilora.Tilora"),
            (std::vector<std::string>{"org.tilora.Tilora", "com.apple.notificationcenterui",
                                      "com.pilotmoon.popclip", "com.runningwithcrayons.Alfred",
                                      "com.apple.controlcenter"}));
  const auto initial = LayoutManagerState::initial("");
  EXPECT_EQ(initial.blockApps.front(), "");
  EXPECT_EQ(initial.customRuleLayoutIndex, 0);
  EXPECT_FALSE(initial.lastCustomRuleID);
  EXPECT_FALSE(initial.frontmostWindow);
  EXPECT_NE(initial.id, LayoutManagerState::initial("").id) << "every state has its own id";
}

class NewWindowTest : public LayoutManagerFixture {
 protected:
  RecordId leftHalf = addRule(kFixedPositionMode, 2, 1, {true, false});
};

// Neither a rule nor remembered frames, not at creation, not by "Layout all",
// not when the excluded application's rule changes.
TEST_F(NewWindowTest, BlockedAndExcludedApplicationsAreNeverTouched) {
  setApp(kExcluded, leftHalf, false, true);
  const Rect frame{300, 200, 700, 500};
  std::vector<SimDesktop::WindowPtr> windows;
  for (const auto& bundle : {kOwnBundle, std::string("com.apple.controlcenter"), kExcluded}) {
    windows.push_back(open(sim.launchApplication(bundle), "Window", frame));
  }

  layoutAll();
  RuleClient::live(data).updateValue(leftHalf, 0b01);
  settle();

  for (const auto& window : windows) {
    SCOPED_TRACE(window->application()->bundleIdentifier().value_or(""));
    EXPECT_EQ(window->frame(), frame);
    EXPECT_EQ(sim.frames().frameWrites(*window), 0);
    EXPECT_TRUE(recordsOf(*window->application()->bundleIdentifier()).empty());
  }
  EXPECT_TRUE(manager.state().windows.empty());
  EXPECT_TRUE(manager.state().layouts.empty());
}

TEST_F(NewWindowTest, WindowOfAnApplicationWithoutIdentifierIsLeftAlone) {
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
  EXPECT_EQ(second->frame(), elsewhere) << "the first window is still open";

  layoutAll();
  EXPECT_EQ(second->frame(), elsewhere) << "the laid-out window still counts";

  sim.closeWindow(first);
  settle();
  const auto third = open(app, "Three", elsewhere);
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
  EXPECT_EQ(window->frame(), testing::placedIn(kVisible, remembered));
  EXPECT_EQ(manager.state().layouts.at(window->identity()), record);
}

TEST_F(NewWindowTest, FrontmostWindowIsDecidedOnceAndForgottenWhenDestroyed) {
  setApp(kEditor, leftHalf);
  autoLayoutDisabled = true;
  const auto window = open(sim.launchApplication(kEditor), "One", {500, 300, 600, 400});
  autoLayoutDisabled = false;

  manager.send(LayoutAction::FrontmostWindowChanged{window});
  EXPECT_EQ(manager.state().frontmostWindow, window);
  EXPECT_EQ(window->frame(), kLeftHalf) << "a window not laid out yet is decided";

  sim.moveWindow(window, {500, 300, 600, 400});
  settle();
  manager.send(LayoutAction::FrontmostWindowChanged{window});
  EXPECT_EQ(window->frame(), (Rect{500, 300, 600, 400})) << "a laid-out window is not";

  sim.closeWindow(window);
  settle();
  EXPECT_EQ(manager.state().frontmostWindow, nullptr);
  EXPECT_TRUE(manager.state().windows.empty());
}

}  // namespace
}  // namespace tilora
