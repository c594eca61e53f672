#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "workinggroup/owner/WorkingGroupKeyboardFixture.h"

namespace tilora {
namespace {

using Ids = std::vector<Uuid>;
using Keys = std::vector<std::uint16_t>;

constexpr std::uint64_t kOption = EventFlags::option;
constexpr std::uint64_t kCommand = EventFlags::command;
constexpr auto kTab = static_cast<std::uint16_t>(GuideKeyCode::tab);
constexpr auto kNum1 = static_cast<std::uint16_t>(GuideKeyCode::num1);

// Records an earlier run left: the editor's "A", "B" and "C" in group 0 and
// the viewer's "Photo" in group 1. The editor's windows and one more ("Other",
// never filed) are open when the program starts; C, B, A were used last, A
// the last of all.
class WorkingGroupWiringTest : public testing::WorkingGroupKeyboardFixture {
 protected:
  WorkingGroupWiringTest() {
    storeRecord(kEditor, 0, "A");
    storeRecord(kEditor, 0, "B");
    storeRecord(kEditor, 0, "C");
    storeRecord(kViewer, 1, "Photo");
    c = open(kEditor, "C");
    b = open(kEditor, "B");
    a = open(kEditor, "A");
    other = open(kEditor, "Other");
    startUp();
    for (const auto& window : {c, b, a}) focus(window);
  }

  void letRaiseFinish() { scheduler.advance(0.1); }
  Ids trailingGroup() const { return state().groups.back(); }

  SimDesktop::WindowPtr a, b, c, other;
};

TEST_F(WorkingGroupWiringTest, StoredRecordsFileTheOpenWindowsIntoTheirGroupsAtStartUp) {
  EXPECT_EQ(state().groups.size(), static_cast<std::size_t>(WorkingGroupManager::maxGroupCount));
  // In the order they were announced; the order of use counts once the panel opens.
  EXPECT_EQ(group(0), (Ids{c->identity(), b->identity(), a->identity()}));
  EXPECT_EQ(manager.groupIndexOf(a->identity()), 0);
  EXPECT_EQ(manager.groupIndexOf(other->identity()), std::nullopt);
  EXPECT_EQ(trailingGroup(), Ids{other->identity()});
}

TEST_F(WorkingGroupWiringTest, WindowsJoinLeaveAndRetitleThroughTheWindowEvents) {
  auto photo = open(kViewer, "Photo");
  EXPECT_EQ(group(1), Ids{photo->identity()});

  // Created untitled, filed once its title matches a record.
  sim.closeWindow(photo);
  settle();
  EXPECT_TRUE(group(1).empty());
  auto untitled = open(kViewer, "");
  EXPECT_EQ(manager.groupIndexOf(untitled->identity()), std::nullopt);
  sim.setTitle(untitled, "Photo");
  settle();
  EXPECT_EQ(group(1), Ids{untitled->identity()});

  sim.terminate(app(kEditor));
  settle();
  EXPECT_TRUE(group(0).empty());
  EXPECT_EQ(storedRecords().size(), 4u);
}

TEST_F(WorkingGroupWiringTest, LayoutGuideLearnsTheFrontmostWindowsGroup) {
  EXPECT_EQ(guide.state().workingGroupIndex, 0);

  focus(other);

  EXPECT_EQ(guide.state().workingGroupIndex, std::nullopt);
}

TEST_F(WorkingGroupWiringTest, AltTabOpensThePanelAndReleasingAltRaisesTheSecondWindow) {
  hold(kOption);
  EXPECT_EQ(press(GuideKeyCode::tab), TapVerdict::swallow);
  settle();

  EXPECT_TRUE(manager.isShow());
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(selectedWindow(), b->identity());

  EXPECT_EQ(releaseModifiers(), TapVerdict::swallow);
  settle();
  letRaiseFinish();

  EXPECT_FALSE(manager.isShow());
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(frontmostWindow(), b->identity());
  EXPECT_TRUE(deliveredKeys().empty());
}

TEST_F(WorkingGroupWiringTest, AQuickAltTabRaisesTheSecondWindow) {
  // Tab and the release of Alt both come before the main queue runs.
  hold(kOption);
  press(GuideKeyCode::tab);
  releaseModifiers();
  settle();
  letRaiseFinish();

  EXPECT_FALSE(manager.isShow());
  EXPECT_EQ(frontmostWindow(), b->identity());
}

TEST_F(WorkingGroupWiringTest, FurtherTabsWalkTheGroupAndWrapAround) {
  hold(kOption);
  press(GuideKeyCode::tab);
  settle();
  press(GuideKeyCode::tab);
  settle();
  EXPECT_EQ(selectedWindow(), c->identity());

  press(GuideKeyCode::tab);
  settle();
  EXPECT_EQ(selectedWindow(), a->identity());
}

TEST_F(WorkingGroupWiringTest, SuperDigitShowsThatGroupAlone) {
  auto photo = open(kViewer, "Photo");

  hold(kCommand);
  EXPECT_EQ(press(GuideKeyCode::num2), TapVerdict::swallow);
  settle();

  EXPECT_TRUE(manager.isShow());
  EXPECT_EQ(manager.singleGroupIndex(), 1);
  EXPECT_EQ(trailingGroup(), Ids{photo->identity()});
  EXPECT_EQ(selectedWindow(), photo->identity());

  releaseModifiers();
  settle();
  letRaiseFinish();
  EXPECT_EQ(frontmostWindow(), photo->identity());
}

TEST_F(WorkingGroupWiringTest, RecentUseReordersTheShownPanel) {
  hold(kOption);
  press(GuideKeyCode::tab);
  settle();

  // Another program brings C forward while the panel is up.
  focus(c);

  EXPECT_EQ(group(0), (Ids{c->identity(), a->identity(), b->identity()}));
}

TEST_F(WorkingGroupWiringTest, DisablingTheWorkingGroupLetsAltTabThrough) {
  workingGroupSettings.setEnabled(false);

  EXPECT_FALSE(settings.isWorkingGroupEnabled());
  hold(kOption);
  EXPECT_EQ(press(GuideKeyCode::tab), TapVerdict::pass);
  settle();
  EXPECT_FALSE(manager.isShow());
  EXPECT_EQ(deliveredKeys(), Keys{kTab});

  releaseModifiers();
  workingGroupSettings.setEnabled(true);
  hold(kOption);
  EXPECT_EQ(press(GuideKeyCode::tab), TapVerdict::swallow);
  settle();
  EXPECT_TRUE(manager.isShow());
}

// The digits keep a modifier of their own, Super unless chosen otherwise.
TEST_F(WorkingGroupWiringTest, SwitchingToCommandTabMovesThePanelModifierOnly) {
  workingGroupSettings.setUseCommandTab(true);

  EXPECT_TRUE(settings.workingGroupUseCommandTab());

  hold(kOption);
  EXPECT_EQ(press(GuideKeyCode::tab), TapVerdict::pass);
  EXPECT_EQ(press(GuideKeyCode::num1), TapVerdict::pass);
  releaseModifiers();
  hold(kCommand);
  EXPECT_EQ(press(GuideKeyCode::num1), TapVerdict::swallow);
  settle();
  EXPECT_EQ(manager.singleGroupIndex(), 0);
  releaseModifiers();
  settle();

  hold(kCommand);
  EXPECT_EQ(press(GuideKeyCode::tab), TapVerdict::swallow);
  settle();
  EXPECT_TRUE(manager.isShow());
  EXPECT_EQ(manager.singleGroupIndex(), std::nullopt);
  EXPECT_EQ(deliveredKeys(), (Keys{kTab, kNum1}));
}

}  // namespace
}  // namespace tilora
