#include "workinggroup/KnownApps.h"

namespace tilora {

// Caches per identifier whether the catalogue finds the application, calling lookUpApp only once
// per identifier.
bool KnownApps::contains(const std::string& bundleID) {
  auto found = known_.find(bundleID);
  if (found == known_.end()) {
    found = known_.emplace(bundleID, catalogue_.lookUpApp(bundleID).has_value()).first;
  }
  return found->second;
}

}  // namespace tilora
