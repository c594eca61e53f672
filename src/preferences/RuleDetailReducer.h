#pragma once

#include "arch/CancelId.h"
#include "arch/Effect.h"
#include "preferences/RuleDetailAction.h"
#include "preferences/RuleDetailEnvironment.h"
#include "preferences/RuleDetailState.h"

namespace tilora {

// Every client effect of a rule's editor runs under this identifier; a new one
// does not cancel one in flight.
inline const CancelId RuleDetailCancelId{"RuleDetailCancelId"};

using RuleDetailEffect = Effect<RuleDetailAction>;

// The editor of one rule: writes each change of the rule and of the rule's
// applications through the clients and keeps what they answer. An update of
// a rule that is no longer stored answers nothing, so `rule` keeps its value.
RuleDetailEffect reduceRuleDetail(RuleDetailState& state, const RuleDetailAction& action,
                                  RuleDetailEnvironment& env);

}  // namespace tilora
