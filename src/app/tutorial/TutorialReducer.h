#pragma once

#include "app/tutorial/TutorialAction.h"
#include "app/tutorial/TutorialState.h"
#include "arch/Effect.h"
#include "arch/Store.h"

namespace tilora {

// The tutorial's store reaches nothing outside its state.
struct TutorialEnvironment {};

using TutorialEffect = Effect<TutorialAction>;
using TutorialStore = Store<TutorialState, TutorialAction, TutorialEnvironment>;

// Changes the state as each action says; never an effect. `Restart` resets
// the state only: the manager resets its own step positions with it.
TutorialEffect reduceTutorial(TutorialState& state, const TutorialAction& action,
                              TutorialEnvironment& env);

}  // namespace tilora
