/*
 * After show, trust is polled once a second on the main queue, each failed check posting the next
 * one; once trusted, the waiting flag is cleared and the set-up runs.
 */
#include "app/PermissionGate.h"

namespace tilora {

void PermissionGate::show(const std::string& whatIsMissing) {
  if (waiting_) return;
  waiting_ = true;
  links_.say(whatIsMissing + " Waiting: Tilora checks again every second.");
  checkLater();
}

void PermissionGate::checkLater() {
  check_ = links_.mainQueue.postAfter(kCheckInterval, [this] { check(); });
}

void PermissionGate::check() {
  if (!links_.trust.isProcessTrusted(false)) {
    checkLater();
    return;
  }
  waiting_ = false;
  links_.setUpServices();
}

}  // namespace tilora
