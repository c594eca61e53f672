#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arch/Effect.h"
#include "store/CoreDataUtils.h"

namespace tilora {

// The stores' access to the applications the user added to the list by hand.
// Every operation does its work in the object store when called, saves, and
// returns an effect that emits every extra-app record once, in fetch order.
struct ExtraAppClient {
  using ExtraApps = std::vector<StoredRecord<ExtraApp>>;

  std::function<Effect<ExtraApps>()> all;
  // Adds a record for the application unless one exists.
  std::function<Effect<ExtraApps>(std::string bundleID)> add;
  // Deletes the first record of the application, if any.
  std::function<Effect<ExtraApps>(std::string bundleID)> remove;

  static ExtraAppClient live(CoreDataUtils& data);
};

}  // namespace tilora
