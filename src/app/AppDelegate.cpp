/*
 * Forwards the application's launch and reopen events to the links. At launch the crash reports
 * start first, then either the full set-up or the first-run window, depending on the first-run
 * record and on trust.
 */
#include "app/AppDelegate.h"

#include <utility>

namespace tilora {

AppDelegate::AppDelegate(Links links) : links_(std::move(links)) {}

void AppDelegate::applicationDidFinishLaunching() {
  links_.startUsageService();
  const bool requestedBefore = links_.hasRequestedBefore();
  // Both conditions are needed for the direct set-up: a first run made before on a desktop that is
  // not trusted still reopens the first-run window, on its desktop page.
  if (requestedBefore && links_.trust.isProcessTrusted(false)) {
    links_.setUpServices();
  } else {
    links_.showPermissionGate(requestedBefore);
  }
}

bool AppDelegate::applicationShouldHandleReopen() {
  links_.showPreferences();
  return true;
}

}  // namespace tilora
