#pragma once

#include <string>

#include "platform/DesktopReport.h"

namespace tilora {

// Whether this process may observe and move other applications' windows.
class Trust {
 public:
  virtual ~Trust() = default;

  // `prompt` asks the system to offer the user a way to grant trust, where it can.
  virtual bool isProcessTrusted(bool prompt) = 0;
  // In words the user can act on: what is missing while not trusted.
  virtual std::string whatIsMissing() const = 0;
  // Looks at the desktop afresh: what it has and what it lacks.
  virtual DesktopReport describeDesktop() const = 0;
};

}  // namespace tilora
