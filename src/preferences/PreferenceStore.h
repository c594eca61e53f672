#pragma once

#include <memory>

#include "arch/Store.h"
#include "preferences/PreferenceAction.h"
#include "preferences/PreferenceEnvironment.h"
#include "preferences/PreferenceState.h"

namespace tilora {

using PreferenceStore = Store<PreferenceState, PreferenceAction, PreferenceEnvironment>;

// A store on the empty state, delivering on the environment's main queue. One
// is made for each preference window and dropped with it.
std::unique_ptr<PreferenceStore> makePreferenceStore(PreferenceEnvironment environment);

}  // namespace tilora
