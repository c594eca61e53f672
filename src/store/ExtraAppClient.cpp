/*
 * Extra-app operations backed by the object store: each one changes the store if needed, saves,
 * then emits the full list of extra-app records. Both add and remove find an existing record by
 * bundle identifier through firstExtraApp.
 */
#include "store/ExtraAppClient.h"

#include <algorithm>

namespace tilora {
namespace {

using ExtraApps = ExtraAppClient::ExtraApps;

Effect<ExtraApps> listExtraApps(const CoreDataUtils& data) {
  return Effect<ExtraApps>::send(data.container().fetchAll<ExtraApp>());
}

// The first record of the application, in fetch order.
std::optional<RecordId> firstExtraApp(const ObjectStore& store, const std::string& bundleID) {
  const auto& apps = store.fetchAll<ExtraApp>();
  auto found = std::ranges::find_if(
      apps, [&](const StoredRecord<ExtraApp>& app) { return app.value.bundleID == bundleID; });
  if (found == apps.end()) return std::nullopt;
  return found->id;
}

Effect<ExtraApps> addExtraApp(CoreDataUtils& data, const std::string& bundleID) {
  // Adding an application that already has a record changes and saves nothing.
  if (!firstExtraApp(data.container(), bundleID)) {
    data.container().insert(ExtraApp{bundleID});
    data.save();
  }
  // The list is emitted even when nothing changed, so callers always get the current records.
  return listExtraApps(data);
}

Effect<ExtraApps> removeExtraApp(CoreDataUtils& data, const std::string& bundleID) {
  // Only the first matching record is removed; any later record with the same bundle identifier
  // stays.
  if (auto app = firstExtraApp(data.container(), bundleID)) {
    data.container().remove(*app);
    data.save();
  }
  return listExtraApps(data);
}

}  // namespace

ExtraAppClient ExtraAppClient::live(CoreDataUtils& data) {
  // The lambdas keep a reference to `data`, which must outlive the returned client.
  return {
      .all = [&data] { return listExtraApps(data); },
      .add = [&data](std::string bundleID) { return addExtraApp(data, bundleID); },
      .remove = [&data](std::string bundleID) { return removeExtraApp(data, bundleID); },
  };
}

}  // namespace tilora
