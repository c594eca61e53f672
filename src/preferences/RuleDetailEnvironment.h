#pragma once

#include "arch/Scheduler.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"

namespace tilora {

// The clients the editor of one rule writes through, and the main queue its
// results are delivered on.
struct RuleDetailEnvironment {
  RuleClient ruleClient;
  RuledAppClient ruledAppClient;
  Scheduler& mainQueue;
};

}  // namespace tilora
