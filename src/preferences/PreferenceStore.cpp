#include "preferences/PreferenceStore.h"

#include <utility>

#include "preferences/PreferenceReducer.h"

namespace tilora {

// The scheduler reference is taken before the environment is moved into the store, which starts
// from an empty state.
std::unique_ptr<PreferenceStore> makePreferenceStore(PreferenceEnvironment environment) {
  Scheduler& mainQueue = environment.mainQueue;
  return std::make_unique<PreferenceStore>(PreferenceState{}, reducePreference,
                                           std::move(environment), mainQueue);
}

}  // namespace tilora
