/*
 * Checks how Settings reads typed values out of a MemoryUserDefaults and writes them back. Each
 * accessor has its own rule for an absent key or a stored value of the wrong type. Most booleans
 * take non-zero numbers and a few strings, and the working-group switch defaults to on. The count
 * and the digit modifier accept only int64, and the notification IDs only a string array. Tables
 * of stored values run through one fixture, and each case replaces the last before the read.
 */
#include "store/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/MemoryUserDefaults.h"

namespace tilora {
namespace {

using Strings = std::vector<std::string>;

class SettingsTest : public ::testing::Test {
 protected:
  // Sets the key or, given nullopt, removes it, so a table row can also stand for a key that was
  // never stored.
  void store(const char* key, const std::optional<DefaultsValue>& value) {
    if (value) {
      defaults_.set(key, *value);
    } else {
      defaults_.remove(key);
    }
  }

  // Declared before settings_, which is built on it: members are initialised in declaration order,
  // so settings_ receives an already constructed store.
  MemoryUserDefaults defaults_;
  Settings settings_{defaults_};
};

struct BoolKey {
  const char* key;
  // A pointer to a const member function converts to this std::function, so one table covers every
  // boolean accessor.
  std::function<bool(const Settings&)> read;
};

struct BoolCase {
  std::optional<DefaultsValue> stored;
  bool expected;
};

TEST_F(SettingsTest, BooleanAccessorKeysFollowTheBooleanRules) {
  const BoolKey keys[] = {
      {SettingsKey::hasRequestdPromission, &Settings::hasRequestdPromission},
      {SettingsKey::isAutoLayoutDisabled, &Settings::isAutoLayoutDisabled},
      {SettingsKey::isMenubarIconHide, &Settings::isMenubarIconHide},
      {SettingsKey::workingGroupUseCommandTab, &Settings::workingGroupUseCommandTab},
      {SettingsKey::automaticallyChecksForUpdates, &Settings::automaticallyChecksForUpdates},
  };
  // A number is true when non-zero, of either sign, and a string only in the spellings listed as
  // true. An array never is.
  const BoolCase cases[] = {
      {std::nullopt, false},
      {true, true},
      {false, false},
      {std::int64_t{1}, true},
      {std::int64_t{-7}, true},
      {std::int64_t{0}, false},
      {0.5, true},
      {0.0, false},
      {std::string("true"), true},
      {std::string("YES"), true},
      {std::string("True"), true},
      {std::string("1"), true},
      {std::string("0"), false},
      {std::string("on"), false},
      {std::string("yes please"), false},
      {std::string(""), false},
      {Strings{"true"}, false},
  };
  for (const BoolKey& key : keys) {
    for (const BoolCase& c : cases) {
      store(key.key, c.stored);
      SCOPED_TRACE(::testing::Message()
                   << key.key << " stored " << ::testing::PrintToString(c.stored));
      EXPECT_EQ(key.read(settings_), c.expected);
    }
  }
}

TEST_F(SettingsTest, WorkingGroupIsEnabledUnlessABooleanSaysFalse) {
  // Here a missing or non-boolean value reads as enabled: only a stored bool false turns it off,
  // so int 0 and the string "false" stay true.
  const BoolCase cases[] = {
      {std::nullopt, true},
      {true, true},
      {false, false},
      {std::int64_t{0}, true},
      {std::string("false"), true},
      {std::string("no"), true},
      {Strings{}, true},
  };
  for (const BoolCase& c : cases) {
    store(SettingsKey::isWorkingGroupEnabled, c.stored);
    SCOPED_TRACE(::testing::PrintToString(c.stored));
    EXPECT_EQ(settings_.isWorkingGroupEnabled(), c.expected);
  }
}

TEST_F(SettingsTest, GroupMaxCountIsThreeUnlessAnIntegerIsStored) {
  // Only an int64 replaces the default: a whole-valued double, a numeric string, a bool and an
  // array all read as 3.
  const std::pair<std::optional<DefaultsValue>, std::int64_t> cases[] = {
      {std::nullopt, 3}, {std::int64_t{7}, 7},  {std::int64_t{1}, 1},
      {5.0, 3},          {std::string("5"), 3}, {true, 3},
      {Strings{"5"}, 3},
  };
  for (const auto& [stored, expected] : cases) {
    store(SettingsKey::userGroupMaxCount, stored);
    SCOPED_TRACE(::testing::PrintToString(stored));
    EXPECT_EQ(settings_.userGroupMaxCount(), expected);
  }
}

// Super (0x0100) unless Control, Alt or Control+Alt is stored as an integer.
TEST_F(SettingsTest, DigitModifierIsSuperUnlessAnotherChoiceIsStored) {
  // 0x0200, 0x0900 and 0 are outside the accepted set and fall back. 4096 stored as a double or a
  // string also falls back, though the int64 0x1000, which is 4096, is accepted.
  const std::pair<std::optional<DefaultsValue>, std::uint32_t> cases[] = {
      {std::nullopt, 0x0100},
      {std::int64_t{0x1000}, 0x1000},
      {std::int64_t{0x0800}, 0x0800},
      {std::int64_t{0x1800}, 0x1800},
      {std::int64_t{0x0100}, 0x0100},
      {std::int64_t{0x0200}, 0x0100},
      {std::int64_t{0x0900}, 0x0100},
      {std::int64_t{0}, 0x0100},
      {4096.0, 0x0100},
      {std::string("4096"), 0x0100},
  };
  for (const auto& [stored, expected] : cases) {
    store(SettingsKey::workingGroupDigitModifier, stored);
    SCOPED_TRACE(::testing::PrintToString(stored));
    EXPECT_EQ(settings_.workingGroupDigitModifier(), expected);
  }

  // An accepted value is written as int64 under the plain key name. 0x0200 is refused and leaves
  // the earlier 0x0800 in place.
  settings_.setWorkingGroupDigitModifier(0x0800);
  EXPECT_EQ(defaults_.object("workingGroupDigitModifier"), DefaultsValue(std::int64_t{0x0800}));
  settings_.setWorkingGroupDigitModifier(0x0200);
  EXPECT_EQ(defaults_.object("workingGroupDigitModifier"), DefaultsValue(std::int64_t{0x0800}));
}

TEST_F(SettingsTest, NotificationIDsAreEmptyUnlessAStringArrayIsStored) {
  const std::pair<std::optional<DefaultsValue>, Strings> cases[] = {
      {std::nullopt, {}},     {Strings{"a", "b"}, {"a", "b"}}, {Strings{}, {}},
      {std::string("a"), {}}, {std::int64_t{1}, {}},
  };
  for (const auto& [stored, expected] : cases) {
    store(SettingsKey::notificationIDs, stored);
    SCOPED_TRACE(::testing::PrintToString(stored));
    EXPECT_EQ(settings_.notificationIDs(), expected);
  }
}

TEST_F(SettingsTest, SettersStoreTypedValuesUnderTheirKeys) {
  settings_.setHasRequestdPromission(true);
  settings_.setAutoLayoutDisabled(true);
  settings_.setMenubarIconHide(true);
  settings_.setWorkingGroupEnabled(false);
  settings_.setWorkingGroupUseCommandTab(true);
  settings_.setUserGroupMaxCount(10);
  settings_.setNotificationIDs({"n1"});
  settings_.setAutomaticallyChecksForUpdates(true);

  // Booleans are stored as bool, the count as int64 and the IDs as a string array, each under a
  // key whose text matches its accessor.
  EXPECT_EQ(defaults_.object("hasRequestdPromission"), DefaultsValue(true));
  EXPECT_EQ(defaults_.object("isAutoLayoutDisabled"), DefaultsValue(true));
  EXPECT_EQ(defaults_.object("isMenubarIconHide"), DefaultsValue(true));
  EXPECT_EQ(defaults_.object("isWorkingGroupEnabled"), DefaultsValue(false));
  EXPECT_EQ(defaults_.object("workingGroupUseCommandTab"), DefaultsValue(true));
  EXPECT_EQ(defaults_.object("userGroupMaxCount"), DefaultsValue(std::int64_t{10}));
  EXPECT_EQ(defaults_.object("notificationIDs"), DefaultsValue(Strings{"n1"}));
  EXPECT_EQ(defaults_.object("automaticallyChecksForUpdates"), DefaultsValue(true));
}

TEST_F(SettingsTest, AppendingANotificationIDKeepsEarlierOnes) {
  settings_.appendNotificationID("first");
  settings_.appendNotificationID("second");
  // The list keeps the order of the appends.
  EXPECT_EQ(settings_.notificationIDs(), (Strings{"first", "second"}));
}

TEST_F(SettingsTest, AppendingOverAWrongTypeStartsAFreshList) {
  // A string under the key reads as an empty list, so appending writes a one-item list over it.
  defaults_.set(SettingsKey::notificationIDs, std::string("garbage"));
  settings_.appendNotificationID("first");
  EXPECT_EQ(defaults_.object(SettingsKey::notificationIDs), DefaultsValue(Strings{"first"}));
}

}  // namespace
}  // namespace tilora
