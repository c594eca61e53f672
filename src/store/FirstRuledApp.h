#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "store/ObjectStore.h"

namespace tilora {

// The first ruled app, in fetch order, of the application `bundleID`. The
// program keeps at most one per application, and always works on the first.
inline std::optional<StoredRecord<RuledApp>> firstRuledApp(const ObjectStore& store,
                                                           std::string_view bundleID) {
  const auto& apps = store.fetchAll<RuledApp>();
  auto found = std::ranges::find_if(
      apps, [&](const StoredRecord<RuledApp>& app) { return app.value.bundleID == bundleID; });
  if (found == apps.end()) return std::nullopt;
  return *found;
}

}  // namespace tilora
