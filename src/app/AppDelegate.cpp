#include "app/AppDelegate.h"

#include <utility>

namespace tilora {

AppDelegate::AppDelegate(Links links) : links_(std::move(links)) {}

void AppDelegate::applicationDidFinishLaunching() {
  links_.startUsageService();
  if (links_.trust.isProcessTrusted(false)) {
    links_.setUpServices();
  } else {
    links_.showPermissionGate(links_.trust.whatIsMissing());
  }
}

bool AppDelegate::applicationShouldHandleReopen() {
  links_.showPreferences();
  return true;
}

}  // namespace tilora
