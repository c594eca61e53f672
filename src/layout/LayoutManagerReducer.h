#pragma once

#include "arch/CancelId.h"
#include "arch/Effect.h"
#include "layout/LayoutManagerAction.h"
#include "layout/LayoutManagerEnvironment.h"
#include "layout/LayoutManagerState.h"

namespace tilora {

// Every effect of the layout store runs under this identifier; nothing cancels it.
inline const CancelId LayoutManagerCancelId{"LayoutManagerCancelId"};

using LayoutManagerEffect = Effect<LayoutManagerAction>;

// The layout store's reducer: decides what happens to each new window (left
// alone, laid out by its application's rule, or put back where it was
// remembered), keeps the remembered records of bound windows up to date and
// carries out the layout commands.
LayoutManagerEffect reduceLayoutManager(LayoutManagerState& state,
                                        const LayoutManagerAction& action,
                                        LayoutManagerEnvironment& env);

}  // namespace tilora
