#pragma once

#include <functional>

#include "arch/Scheduler.h"
#include "platform/Uuid.h"
#include "store/AppClient.h"
#include "store/ExtraAppClient.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"

namespace tilora {

// The clients the preference store reads and writes through, the main queue
// its answers are delivered on, and where new editor ids come from.
struct PreferenceEnvironment {
  AppClient appClient;
  RuledAppClient ruledAppClient;
  ExtraAppClient extraAppClient;
  RuleClient ruleClient;
  Scheduler& mainQueue;
  std::function<Uuid()> uuid;
};

}  // namespace tilora
