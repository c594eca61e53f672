#pragma once

#include "arch/Effect.h"
#include "keyboard/layoutmode/LayoutGuideAction.h"
#include "keyboard/layoutmode/LayoutGuideState.h"

namespace tilora {

// The layout guide's store reaches nothing outside its state.
struct LayoutGuideEnvironment {};

using LayoutGuideEffect = Effect<LayoutGuideAction>;

// Stores each payload in its field; never an effect.
LayoutGuideEffect reduceLayoutGuide(LayoutGuideState& state, const LayoutGuideAction& action,
                                    LayoutGuideEnvironment& env);

}  // namespace tilora
