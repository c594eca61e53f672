#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HotkeyRegistrar.h"
#include "platform/UserDefaults.h"

namespace tilora {

// The user-defaults keys the program reads or writes, spelled as stored.
struct SettingsKey {
  static constexpr const char* hasRequestdPromission = "hasRequestdPromission";
  static constexpr const char* isAutoLayoutDisabled = "isAutoLayoutDisabled";
  static constexpr const char* isMenubarIconHide = "isMenubarIconHide";
  static constexpr const char* isWorkingGroupEnabled = "isWorkingGroupEnabled";
  static constexpr const char* workingGroupUseCommandTab = "workingGroupUseCommandTab";
  static constexpr const char* workingGroupDigitModifier = "workingGroupDigitModifier";
  static constexpr const char* userGroupMaxCount = "userGroupMaxCount";
  static constexpr const char* notificationIDs = "notificationIDs";
  static constexpr const char* automaticallyChecksForUpdates = "automaticallyChecksForUpdates";
};

// The modifiers the user can choose for the working group's digit keys, the
// default first: Super, Control, Alt, Control+Alt.
inline constexpr std::array<std::uint32_t, 4> kWorkingGroupDigitModifiers = {
    ClassicModifiers::command, ClassicModifiers::control, ClassicModifiers::option,
    ClassicModifiers::control | ClassicModifiers::option};

// Typed access to the user's settings. Each reader applies its key's rule for
// a missing or oddly typed value, so callers always get a usable answer.
class Settings {
 public:
  explicit Settings(UserDefaults& defaults) : defaults_(defaults) {}

  // Boolean accessor: absent is false; a bool as is; a non-zero number is true;
  // the strings "true", "yes" and "1" (any case) are true; anything else false.
  bool hasRequestdPromission() const;
  bool isAutoLayoutDisabled() const;
  bool isMenubarIconHide() const;
  bool workingGroupUseCommandTab() const;
  bool automaticallyChecksForUpdates() const;

  // True unless a stored Boolean says false.
  bool isWorkingGroupEnabled() const;
  // The modifier, as a classic mask, that opens a working group with its digit
  // key: one of `kWorkingGroupDigitModifiers`, Super unless another of them is
  // stored as an integer.
  std::uint32_t workingGroupDigitModifier() const;
  // 3 unless an integer is stored.
  std::int64_t userGroupMaxCount() const;
  // Empty unless an array of strings is stored.
  std::vector<std::string> notificationIDs() const;

  void setHasRequestdPromission(bool value);
  void setAutoLayoutDisabled(bool value);
  void setMenubarIconHide(bool value);
  void setAutomaticallyChecksForUpdates(bool value);
  void setWorkingGroupEnabled(bool value);
  void setWorkingGroupUseCommandTab(bool value);
  // Stores one of `kWorkingGroupDigitModifiers`; any other mask is ignored.
  void setWorkingGroupDigitModifier(std::uint32_t mask);
  void setUserGroupMaxCount(std::int64_t value);
  void setNotificationIDs(std::vector<std::string> ids);
  void appendNotificationID(std::string id);

 private:
  bool boolValue(const char* key) const;

  UserDefaults& defaults_;
};

}  // namespace tilora
