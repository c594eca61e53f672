#pragma once

#include <optional>
#include <string>

namespace tilora {

// Whether the program starts when the user logs in. Main thread only.
class LaunchAtLogin {
 public:
  virtual ~LaunchAtLogin() = default;

  // True when the program is set to start at login.
  virtual bool isEnabled() const = 0;
  // Sets it; none on success, otherwise why it could not be done, in plain
  // words for the user.
  virtual std::optional<std::string> setEnabled(bool enabled) = 0;
};

}  // namespace tilora
