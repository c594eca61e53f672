/*
 * Reads and writes the user's settings through UserDefaults, each key with its own rule for a
 * missing or oddly typed value. Plain flags go through boolValue, which turns whatever variant is
 * stored into a bool with meansTrue; each other reader accepts a single stored type and otherwise
 * falls back to a default. Writers store their value as given, except the digit modifier, which is
 * held to kWorkingGroupDigitModifiers.
 */
#include "store/Settings.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <type_traits>

namespace tilora {

namespace {

constexpr std::int64_t kDefaultGroupMaxCount = 3;

// Only the first argument is lowered, so the second must already be lowercase; the four-iterator
// std::equal also requires equal lengths, so "TRUE" matches "true" but "true " does not.
bool equalsIgnoringCase(std::string_view text, std::string_view lowercase) {
  return std::equal(
      text.begin(), text.end(), lowercase.begin(), lowercase.end(),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool stringMeansTrue(std::string_view text) {
  // "1" must match exactly: "01" or " 1" is false.
  return equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes") || text == "1";
}

// The bool branch has to come before the arithmetic one, since bool is itself arithmetic. Any
// non-zero number counts, e.g. 0.5; any other stored type, such as an array, is false.
bool meansTrue(const DefaultsValue& value) {
  return std::visit(
      [](const auto& stored) {
        using T = std::decay_t<decltype(stored)>;
        if constexpr (std::is_same_v<T, bool>) {
          return stored;
        } else if constexpr (std::is_arithmetic_v<T>) {
          return stored != 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return stringMeansTrue(stored);
        } else {
          return false;
        }
      },
      value);
}

}  // namespace

bool Settings::hasRequestdPromission() const {
  return boolValue(SettingsKey::hasRequestdPromission);
}

bool Settings::isAutoLayoutDisabled() const {
  return boolValue(SettingsKey::isAutoLayoutDisabled);
}

bool Settings::isMenubarIconHide() const {
  return boolValue(SettingsKey::isMenubarIconHide);
}

bool Settings::workingGroupUseCommandTab() const {
  return boolValue(SettingsKey::workingGroupUseCommandTab);
}

bool Settings::automaticallyChecksForUpdates() const {
  return boolValue(SettingsKey::automaticallyChecksForUpdates);
}

bool Settings::isWorkingGroupEnabled() const {
  auto stored = defaults_.object(SettingsKey::isWorkingGroupEnabled);
  // Only a stored bool counts: an integer 0 or the string "false" leaves the group enabled.
  const bool* flag = stored ? std::get_if<bool>(&*stored) : nullptr;
  return flag ? *flag : true;
}

std::uint32_t Settings::workingGroupDigitModifier() const {
  auto stored = defaults_.object(SettingsKey::workingGroupDigitModifier);
  const std::int64_t* mask = stored ? std::get_if<std::int64_t>(&*stored) : nullptr;
  // -1 stands for a value that is absent or not an integer; it never equals an entry, because the
  // entries are unsigned 32-bit, so such values and any mask off the list, e.g. 0, give the first
  // entry.
  const auto allowed = std::find(kWorkingGroupDigitModifiers.begin(),
                                 kWorkingGroupDigitModifiers.end(), mask ? *mask : -1);
  return allowed != kWorkingGroupDigitModifiers.end() ? *allowed : kWorkingGroupDigitModifiers[0];
}

std::int64_t Settings::userGroupMaxCount() const {
  auto stored = defaults_.object(SettingsKey::userGroupMaxCount);
  const std::int64_t* count = stored ? std::get_if<std::int64_t>(&*stored) : nullptr;
  // Any stored integer is returned as is, zero or negative included.
  return count ? *count : kDefaultGroupMaxCount;
}

std::vector<std::string> Settings::notificationIDs() const {
  auto stored = defaults_.object(SettingsKey::notificationIDs);
  auto* ids = stored ? std::get_if<std::vector<std::string>>(&*stored) : nullptr;
  // The vector is moved out of this call's own copy of the stored value.
  return ids ? std::move(*ids) : std::vector<std::string>{};
}

void Settings::setHasRequestdPromission(bool value) {
  defaults_.set(SettingsKey::hasRequestdPromission, value);
}

void Settings::setAutoLayoutDisabled(bool value) {
  defaults_.set(SettingsKey::isAutoLayoutDisabled, value);
}

void Settings::setMenubarIconHide(bool value) {
  defaults_.set(SettingsKey::isMenubarIconHide, value);
}

void Settings::setAutomaticallyChecksForUpdates(bool value) {
  defaults_.set(SettingsKey::automaticallyChecksForUpdates, value);
}

void Settings::setWorkingGroupEnabled(bool value) {
  defaults_.set(SettingsKey::isWorkingGroupEnabled, value);
}

void Settings::setWorkingGroupUseCommandTab(bool value) {
  defaults_.set(SettingsKey::workingGroupUseCommandTab, value);
}

void Settings::setWorkingGroupDigitModifier(std::uint32_t mask) {
  const auto allowed =
      std::find(kWorkingGroupDigitModifiers.begin(), kWorkingGroupDigitModifiers.end(), mask);
  // A mask off the list is dropped without a word and the stored value stays.
  if (allowed == kWorkingGroupDigitModifiers.end()) return;
  // Stored as a 64-bit integer so that the reader's get_if<std::int64_t> finds it.
  defaults_.set(SettingsKey::workingGroupDigitModifier, std::int64_t{mask});
}

void Settings::setUserGroupMaxCount(std::int64_t value) {
  defaults_.set(SettingsKey::userGroupMaxCount, value);
}

void Settings::setNotificationIDs(std::vector<std::string> ids) {
  defaults_.set(SettingsKey::notificationIDs, std::move(ids));
}

void Settings::appendNotificationID(std::string id) {
  // When the stored value is not an array of strings, the result is a list holding only the new
  // id.
  std::vector<std::string> ids = notificationIDs();
  ids.push_back(std::move(id));
  setNotificationIDs(std::move(ids));
}

bool Settings::boolValue(const char* key) const {
  auto stored = defaults_.object(key);
  // An absent key is false.
  return stored && meansTrue(*stored);
}

}  // namespace tilora
