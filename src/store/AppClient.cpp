/*
 * Wraps a catalogue copy for the stores; each lambda holds its own copy, sharing the folder cache,
 * and `all` reads installedApps at each call.
 */
#include "store/AppClient.h"

namespace tilora {

namespace {

Effect<AppClient::Apps> allApps(const AppCatalogue& catalogue) {
  return Effect<AppClient::Apps>::send(catalogue.installedApps());
}

}  // namespace

AppClient AppClient::live(AppCatalogue catalogue) {
  return {.all = [catalogue] { return allApps(catalogue); },
          .lookUpApp =
              [catalogue](const std::string& bundleID) { return catalogue.lookUpApp(bundleID); }};
}

}  // namespace tilora
