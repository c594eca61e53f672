#pragma once

#include "arch/Effect.h"
#include "keyboard/LayoutGuideAction.h"
#include "keyboard/LayoutGuideState.h"

namespace tilora {

// The layout guide's store reaches nothing outside its state.
struct LayoutGuideEnvironment {};

using LayoutGuideEffect = Effect<LayoutGuideAction>;

// Stores each payload in its field; never an effect.
LayoutGuideEffect reduceLayoutGuide(LayoutGuideState& state, const LayoutGuideAction& action,
                                    LayoutGuideEnvironment& env);

}  // namespace tilora
