/*
 * Exercises ShortcutClient against a store file that can be reopened. Each call returns the full
 * list of stored hotkeys and leaves nothing unsaved. Global hotkeys are keyed by a layout type,
 * with one record per type that is updated in place or cleared. Rule hotkeys carry kRuleType and a
 * rule id. Records written through insert bypass the client to set up duplicates, stale fields and
 * orphans, and each reopen rebuilds the client so that reloadAll shows what was persisted.
 * Modifier masks must fit a signed 32-bit field.
 */
#include "store/ShortcutClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "support/StoreFile.h"

namespace tilora {
namespace {

using testing::emitted;
using Shortcuts = ShortcutClient::Shortcuts;

constexpr std::int32_t kLayoutAll = 0;
constexpr std::int32_t kLayoutWindow = 1;
constexpr std::int32_t kSwitchingDisplays = 2;
constexpr std::uint32_t kCommand = 0x0100;
// Modifier bits combine by OR: kShift | kOption is 0x0200 | 0x0800 = 0x0A00, the mask the tests
// expect for kShiftOptionA.
constexpr std::uint32_t kShift = 0x0200;
constexpr std::uint32_t kOption = 0x0800;

const KeyChord kCommandL{"l", kCommand, false};
const KeyChord kShiftOptionA{"a", kShift | kOption, false};

class ShortcutClientTest : public ::testing::Test {
 protected:
  ObjectStore& store() { return file.store(); }

  // Stores a record as another writer would, bypassing the client.
  RecordId insert(Shortcut shortcut) {
    auto id = store().insert(shortcut);
    // Saving straight after the insert lets tests assert that the client itself leaves no pending
    // changes.
    file.data().save();
    return id;
  }

  RecordId insertRule() {
    auto id = store().insert(Rule{});
    file.data().save();
    return id;
  }

  ShortcutMirror mirrorOf(const RecordId& id) {
    // Dereferences the lookup unchecked, so the id must name a stored Shortcut.
    return ShortcutMirror::from(id, *store().find<Shortcut>(id));
  }

  // Declared before file so that it is already constructed when file is initialized with the
  // callback that assigns it; the callback rebinds it to the data of each opened file.
  ShortcutClient client;
  testing::StoreFile file{[this](CoreDataUtils& data) { client = ShortcutClient::live(data); }};
};

using ShortcutClientDeathTest = ShortcutClientTest;

TEST_F(ShortcutClientTest, RecordingATypeCreatesOneRecordAndRecordingAgainUpdatesItInPlace) {
  // The first call for a type creates the record; the mirror's last two fields are the
  // doubled-modifier flag and the rule id, empty for global hotkeys.
  auto created = emitted(client.updateShortcut(kCommandL, kLayoutWindow));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0],
            (ShortcutMirror{created[0].id, "l", 0x0100, kLayoutWindow, true, false, std::nullopt}));

  // Same type again, so the id from the first call is kept and only the key and mask change.
  auto updated = emitted(client.updateShortcut(kShiftOptionA, kLayoutWindow));
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0],
            (ShortcutMirror{created[0].id, "a", 0x0A00, kLayoutWindow, true, false, std::nullopt}));
  // The client saves on its own, so nothing is left pending for the fixture to flush.
  EXPECT_FALSE(store().hasChanges());

  file.reopen();
  EXPECT_EQ(emitted(client.reloadAll()), updated);
}

TEST_F(ShortcutClientTest, UpdatingARecordEnablesItAndKeepsNothingOfTheOldChord) {
  // A record with the doubled flag set and a different mask shows that updating rewrites every
  // chord field rather than merging.
  auto disabled = insert(
      Shortcut{.doubledModifiers = true, .key = "x", .modifiers = 0x1000, .type = kLayoutAll});

  emitted(client.updateShortcut(kCommandL, kLayoutAll));

  EXPECT_EQ(mirrorOf(disabled),
            (ShortcutMirror{disabled, "l", 0x0100, kLayoutAll, true, false, std::nullopt}));
}

TEST_F(ShortcutClientTest, DoubledModifierChordKeepsTheTappedModifiersMask) {
  // A doubled-modifier chord has an empty key; the mask names the tapped modifier and is stored
  // unchanged.
  auto list = emitted(client.updateShortcut(KeyChord{"", kOption, true}, kSwitchingDisplays));

  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].doubledModifiers);
  EXPECT_EQ(list[0].modifiers, 0x0800);
  EXPECT_EQ(list[0].type, kSwitchingDisplays);
}

TEST_F(ShortcutClientTest, ClearingRemovesOnlyThatTypeAndClearingAMissingTypeChangesNothing) {
  emitted(client.updateShortcut(kCommandL, kLayoutAll));
  auto both = emitted(client.updateShortcut(kShiftOptionA, kLayoutWindow));

  // No kSwitchingDisplays record exists, so clearing returns the list as it was and saves nothing.
  EXPECT_EQ(emitted(client.updateShortcut(std::nullopt, kSwitchingDisplays)), both);
  EXPECT_FALSE(store().hasChanges());

  // Removing the kLayoutAll record leaves only the kLayoutWindow one, both in the emitted list and
  // after reopening.
  EXPECT_EQ(emitted(client.updateShortcut(std::nullopt, kLayoutAll)), Shortcuts{both[1]});
  file.reopen();
  EXPECT_EQ(emitted(client.reloadAll()), Shortcuts{both[1]});
}

TEST_F(ShortcutClientTest, WithTwoRecordsOfOneTypeOnlyTheFirstIsUpdatedOrCleared) {
  // Two records of one type, which only another writer could produce; the client acts on the first
  // alone.
  auto first = insert(Shortcut{.key = "x", .type = kLayoutWindow});
  auto second = insert(Shortcut{.key = "y", .type = kLayoutWindow});
  auto secondBefore = mirrorOf(second);

  emitted(client.updateShortcut(kCommandL, kLayoutWindow));
  EXPECT_EQ(mirrorOf(first).key, "l");
  EXPECT_EQ(mirrorOf(second), secondBefore);

  // Clearing removes the updated first record, so the untouched second one becomes the whole list.
  EXPECT_EQ(emitted(client.updateShortcut(std::nullopt, kLayoutWindow)), Shortcuts{secondBefore});
}

TEST_F(ShortcutClientTest, RuleHotkeyIsCreatedThenUpdatedInPlaceBesideTheGlobalHotkeys) {
  emitted(client.updateShortcut(kCommandL, kLayoutAll));
  emitted(client.updateShortcut(kCommandL, kLayoutWindow));
  auto globals = emitted(client.updateShortcut(kCommandL, kSwitchingDisplays));
  auto rule = insertRule();

  // The rule hotkey is appended after the three globals, which are emitted unchanged.
  auto created = emitted(client.updateCustomShortcut(rule, kShiftOptionA));
  ASSERT_EQ(created.size(), 4u);
  EXPECT_EQ(Shortcuts(created.begin(), created.begin() + 3), globals);
  EXPECT_EQ(created[3], (ShortcutMirror{created[3].id, "a", 0x0A00, ShortcutClient::kRuleType, true,
                                        false, rule}));

  // Recording again for the same rule keeps the id; here a doubled chord with an empty key
  // replaces the keyed one.
  auto updated = emitted(client.updateCustomShortcut(rule, KeyChord{"", kCommand, true}));
  ASSERT_EQ(updated.size(), 4u);
  EXPECT_EQ(Shortcuts(updated.begin(), updated.begin() + 3), globals);
  EXPECT_EQ(updated[3], (ShortcutMirror{created[3].id, "", 0x0100, ShortcutClient::kRuleType, true,
                                        true, rule}));

  file.reopen();
  EXPECT_EQ(emitted(client.reloadAll()), updated);
}

TEST_F(ShortcutClientTest, SettingARuleHotkeyDeletesTheHotkeysOfDeletedRules) {
  auto kept = insertRule();
  auto deleted = insertRule();
  auto target = insertRule();
  auto global = emitted(client.updateShortcut(kCommandL, kLayoutAll))[0];
  // Index 1 because the global hotkey comes first in the emitted list.
  auto keptHotkey = emitted(client.updateCustomShortcut(kept, kCommandL))[1];
  emitted(client.updateCustomShortcut(deleted, kCommandL));
  // Removing the rule orphans its hotkey; the next updateCustomShortcut deletes that hotkey while
  // the hotkey of kept survives.
  store().remove(deleted);
  file.data().save();

  auto list = emitted(client.updateCustomShortcut(target, kShiftOptionA));

  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], global);
  EXPECT_EQ(list[1], keptHotkey);
  EXPECT_EQ(list[2].ruleID, target);
  file.reopen();
  EXPECT_EQ(emitted(client.reloadAll()), list);
}

TEST_F(ShortcutClientTest, SettingTheHotkeyOfAMissingRuleChangesNothing) {
  auto gone = insertRule();
  emitted(client.updateCustomShortcut(gone, kCommandL));
  store().remove(gone);
  file.data().save();
  auto before = emitted(client.reloadAll());
  ASSERT_EQ(before.size(), 1u) << "the orphaned hotkey stays until a rule hotkey is set";

  // Neither a removed rule's id nor a shortcut's own id names a rule, so both calls must return
  // the list as it was with nothing pending.
  for (const RecordId& missing : {gone, before[0].id}) {
    EXPECT_EQ(emitted(client.updateCustomShortcut(missing, kShiftOptionA)), before);
    EXPECT_FALSE(store().hasChanges());
  }
}

TEST_F(ShortcutClientTest, DeleteShortcutRemovesTheFirstHotkeyOfThatRuleOnly) {
  auto rule = insertRule();
  auto other = insertRule();
  auto global = emitted(client.updateShortcut(kCommandL, kLayoutAll))[0];
  auto otherHotkey = emitted(client.updateCustomShortcut(other, kCommandL))[1];
  // Two hotkeys for one rule are written directly; deleteShortcut removes only the first, so the
  // second ends the list.
  insert(Shortcut{.key = "x", .type = ShortcutClient::kRuleType, .rule = rule});
  auto second = insert(Shortcut{.key = "y", .type = ShortcutClient::kRuleType, .rule = rule});

  auto list = emitted(client.deleteShortcut(rule));

  EXPECT_EQ(list, (Shortcuts{global, otherHotkey, mirrorOf(second)}));
  file.reopen();
  EXPECT_EQ(emitted(client.reloadAll()), list);
}

TEST_F(ShortcutClientTest, DeleteShortcutOfARuleWithoutHotkeyChangesNothing) {
  auto rule = insertRule();
  auto before = emitted(client.updateShortcut(kCommandL, kLayoutAll));

  // The rule has no hotkey, so deleteShortcut returns the list unchanged and writes nothing.
  EXPECT_EQ(emitted(client.deleteShortcut(rule)), before);
  EXPECT_FALSE(store().hasChanges());
}

TEST_F(ShortcutClientTest, LargestSigned32BitMaskIsStoredAsIs) {
  // 2147483647 is the largest mask that fits the signed field, so it must round-trip without
  // change.
  constexpr auto kLargest = std::numeric_limits<std::int32_t>::max();
  auto list = emitted(client.updateShortcut(
      KeyChord{"l", static_cast<std::uint32_t>(kLargest), false}, kLayoutAll));

  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].modifiers, kLargest);
}

TEST_F(ShortcutClientDeathTest, MaskBeyondSigned32BitsIsRefusedInsteadOfWrapped) {
  auto rule = insertRule();
  auto before = emitted(client.updateShortcut(kCommandL, kLayoutWindow));
  // 0x80000100 is above 2147483647, so stored as a signed value it would turn negative.
  const KeyChord wide{"l", 0x8000'0100u, false};

  // In debug builds each call must die with this message; in other builds it must run, and the
  // checks below show that it wrote nothing.
  EXPECT_DEBUG_DEATH(client.updateShortcut(wide, kLayoutWindow), "signed 32-bit");
  EXPECT_DEBUG_DEATH(client.updateShortcut(wide, kLayoutAll), "signed 32-bit");
  EXPECT_DEBUG_DEATH(client.updateCustomShortcut(rule, wide), "signed 32-bit");

  EXPECT_EQ(emitted(client.reloadAll()), before);
  EXPECT_FALSE(store().hasChanges());
}

}  // namespace
}  // namespace tilora
