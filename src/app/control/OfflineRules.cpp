/*
 * Runs rules export or import directly on an ObjectStore opened from the store file, through the
 * same RulesTransfer calls the running program uses. Any other command fails with a "not running"
 * answer before the file is opened.
 */
#include "app/control/OfflineRules.h"

#include "app/control/RulesTransfer.h"
#include "store/ObjectStore.h"

namespace tilora {

ControlAnswer runRulesCommandOnStoreFile(const ControlRequest& request,
                                         const std::filesystem::path& storeFile,
                                         const KeyTable& keys) {
  using Command = ControlRequest::Command;
  if (request.command != Command::rulesExport && request.command != Command::rulesImport) {
    return ControlAnswer::failure("Tilora is not running.");
  }
  ObjectStore::OpenResult opened = ObjectStore::open(storeFile);
  // An open failure reports the path together with the store's own error text.
  if (!opened.store) {
    return ControlAnswer::failure("Cannot open the store " + storeFile.string() + ": " +
                                  opened.error);
  }
  if (request.command == Command::rulesExport) return RulesTransfer::exportRules(*opened.store);
  return RulesTransfer::importRules(*opened.store, request, keys);
}

}  // namespace tilora
