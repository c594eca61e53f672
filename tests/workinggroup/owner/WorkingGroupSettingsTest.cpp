/*
 * Drives the working-group settings object through the keyboard fixture and checks the result of
 * each change in three places: its getters, the value written to the defaults store, and the two
 * event-flag masks the shortcut handler matches. The panel mask follows the command-tab choice.
 * The same-app mask follows the digit modifier, as the fresh-install and modifier tests show. Each
 * test starts from one stored record filed beyond the default group count, so that raising the
 * count can be seen to bind it.
 */
#include "workinggroup/WorkingGroupSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "workinggroup/owner/WorkingGroupKeyboardFixture.h"

namespace tilora {
namespace {

// An earlier run left the viewer's "Photo" in group 3, beyond the three
// groups in use.
class WorkingGroupSettingsTest : public testing::WorkingGroupKeyboardFixture {
 protected:
  // The record is stored before startUp so start-up loads it. Group index 3 is the fourth group,
  // one past indices 0 to 2 that the default count of 3 allows.
  WorkingGroupSettingsTest() {
    storeRecord(kViewer, 3, "Photo");
    startUp();
  }

  // Returns an empty optional when nothing was ever written under the key. The group-count test
  // relies on this to show that a rejected count never reached storage.
  std::optional<DefaultsValue> stored(const char* key) const { return defaults.object(key); }
};

TEST_F(WorkingGroupSettingsTest, FreshInstallIsOnWithAltAndSuper) {
  EXPECT_TRUE(workingGroupSettings.enabled());
  EXPECT_FALSE(workingGroupSettings.useCommandTab());
  EXPECT_EQ(workingGroupSettings.digitModifier(), ClassicModifiers::command);
  EXPECT_EQ(workingGroupSettings.userMaxGroupNum(), 3);
  // With command-tab off, the panel mask is option. The same-app mask equals the default digit
  // modifier, command.
  EXPECT_EQ(shortcuts.wokringGroupMasking(), EventFlags::option);
  EXPECT_EQ(shortcuts.sameAppGroupMasking(), EventFlags::command);
}

TEST_F(WorkingGroupSettingsTest, AppearingAppliesTheStoredChoiceAgain) {
  // Appearing writes the current choice even though nothing set it, so the key reads false
  // afterwards rather than empty.
  workingGroupSettings.paneAppeared();
  EXPECT_EQ(stored(SettingsKey::workingGroupUseCommandTab), DefaultsValue(false));

  // Changed behind the key tap's back, as a hand-edited settings file would.
  defaults.set(SettingsKey::workingGroupUseCommandTab, true);
  // The second appearance reads the edited value back, so the panel mask moves to command and both
  // masks end up equal.
  workingGroupSettings.paneAppeared();

  EXPECT_EQ(shortcuts.wokringGroupMasking(), EventFlags::command);
  EXPECT_EQ(shortcuts.sameAppGroupMasking(), EventFlags::command);
}

TEST_F(WorkingGroupSettingsTest, TurningCommandTabOffAgainRestoresOption) {
  workingGroupSettings.setUseCommandTab(true);
  workingGroupSettings.setUseCommandTab(false);

  EXPECT_EQ(stored(SettingsKey::workingGroupUseCommandTab), DefaultsValue(false));
  // Turning the choice off must put the panel back on option, not leave the command mask from the
  // step before.
  EXPECT_EQ(shortcuts.wokringGroupMasking(), EventFlags::option);
  EXPECT_EQ(shortcuts.sameAppGroupMasking(), EventFlags::command);
}

TEST_F(WorkingGroupSettingsTest, TheDigitModifierIsOneOfFourAndMovesTheGroupKeys) {
  workingGroupSettings.setDigitModifier(ClassicModifiers::control | ClassicModifiers::option);
  EXPECT_EQ(stored(SettingsKey::workingGroupDigitModifier),
            DefaultsValue(std::int64_t{ClassicModifiers::control | ClassicModifiers::option}));
  // The same-app mask follows the digit modifier: the control-plus-option choice becomes
  // control-plus-option flags.
  EXPECT_EQ(shortcuts.sameAppGroupMasking(), EventFlags::control | EventFlags::option);

  // Shift alone, or Super with Alt, is no choice.
  for (std::uint32_t mask :
       {ClassicModifiers::shift, ClassicModifiers::command | ClassicModifiers::option}) {
    // A rejected mask is dropped and leaves the previous choice in place, rather than resetting it
    // to the default.
    workingGroupSettings.setDigitModifier(mask);
    EXPECT_EQ(workingGroupSettings.digitModifier(),
              ClassicModifiers::control | ClassicModifiers::option);
  }

  // A hand-edited value that is no choice reads as Super.
  defaults.set(SettingsKey::workingGroupDigitModifier, std::int64_t{ClassicModifiers::shift});
  // The getter checks the stored value on each read, so an unacceptable stored number falls back
  // to command without anything being written.
  EXPECT_EQ(workingGroupSettings.digitModifier(), ClassicModifiers::command);
}

TEST_F(WorkingGroupSettingsTest, SwitchingOffIsStored) {
  workingGroupSettings.setEnabled(false);

  EXPECT_EQ(stored(SettingsKey::isWorkingGroupEnabled), DefaultsValue(false));
  EXPECT_FALSE(workingGroupSettings.enabled());
}

TEST_F(WorkingGroupSettingsTest, MoreGroupsAreStoredAndBringBackTheirWindows) {
  auto photo = open(kViewer, "Photo");
  ASSERT_EQ(manager.groupIndexOf(photo->identity()), std::nullopt);

  // Raising the count from 3 to 4 brings index 3 into range, so the stored Photo record now binds
  // the open window and files it.
  workingGroupSettings.setUserMaxGroupNum(4);

  EXPECT_EQ(workingGroupSettings.userMaxGroupNum(), 4);
  EXPECT_EQ(stored(SettingsKey::userGroupMaxCount), DefaultsValue(std::int64_t{4}));
  EXPECT_EQ(group(3), std::vector<Uuid>{photo->identity()});
}

TEST_F(WorkingGroupSettingsTest, GroupCountsOutsideOneToTenAreIgnored) {
  // Zero, negative and eleven are all rejected; the count stays at its default of 3 and the key is
  // never written.
  for (int count : {0, -1, 11}) {
    workingGroupSettings.setUserMaxGroupNum(count);
    EXPECT_EQ(workingGroupSettings.userMaxGroupNum(), 3) << count;
  }
  EXPECT_EQ(stored(SettingsKey::userGroupMaxCount), std::nullopt);

  // 10 is the upper bound and is accepted.
  workingGroupSettings.setUserMaxGroupNum(10);
  EXPECT_EQ(workingGroupSettings.userMaxGroupNum(), 10);
}

}  // namespace
}  // namespace tilora
