#pragma once

#include "arch/CancelId.h"
#include "arch/Effect.h"
#include "preferences/PreferenceAction.h"
#include "preferences/PreferenceEnvironment.h"
#include "preferences/PreferenceState.h"

namespace tilora {

// Every effect of the preference store runs under this identifier, the rule
// editors' included; a new one does not cancel one in flight.
inline const CancelId PreferenceCancelID{"PreferenceCancelID"};

using PreferenceEffect = Effect<PreferenceAction>;

// The preference store's reducer: loads the application list, the ruled apps
// and the rules, forwards the panes' changes to the clients, and runs each
// rule editor's reducer on its own state, by id.
PreferenceEffect reducePreference(PreferenceState& state, const PreferenceAction& action,
                                  PreferenceEnvironment& env);

}  // namespace tilora
