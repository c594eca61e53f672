#pragma once

#include "app/Services.h"

namespace tilora {

// The set-up of every owner, in the one order the program relies on:
// the working group loads its records, the layout store follows the object
// store and loads its rules, window observation starts, the tray menu is
// built, the shortcut store loads and registers the hotkeys and the key tap
// starts, and the update checker runs its first check. There are no remote
// notices, and the tutorial owner needs no set-up.
class AppSetup {
 public:
  explicit AppSetup(Services& services) : services_(services) {}

  // Sets everything up; only the first call in the process does anything.
  void setUpServices();
  bool hasSetUp() const { return hasSetUp_; }

 private:
  Services& services_;
  bool hasSetUp_ = false;
};

}  // namespace tilora
