#pragma once

#include "app/control/ControlRequest.h"
#include "platform/KeyTable.h"
#include "store/ObjectStore.h"

namespace tilora {

// `tilora rules export` and `tilora rules import` on an object store: the same
// work whether the running program does it or the command does it on the
// store file.
struct RulesTransfer {
  // The rules file of every stored rule.
  static ControlAnswer exportRules(const ObjectStore& store);
  // Checks the request's document whole, then brings it in and saves once.
  // A bad document or a store that is not saving changes nothing.
  static ControlAnswer importRules(ObjectStore& store, const ControlRequest& request,
                                   const KeyTable& keys);
};

}  // namespace tilora
