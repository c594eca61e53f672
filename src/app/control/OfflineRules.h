#pragma once

#include <filesystem>

#include "app/control/ControlRequest.h"

namespace tilora {

class KeyTable;

// `tilora rules export` and `tilora rules import` while no Tilora runs: the
// same work as the running program's, on the store file itself. The caller
// holds the store's lock (StoreLock), so no Tilora opens the file meanwhile.
// Any other command gets a failure answer.
ControlAnswer runRulesCommandOnStoreFile(const ControlRequest& request,
                                         const std::filesystem::path& storeFile,
                                         const KeyTable& keys);

}  // namespace tilora
